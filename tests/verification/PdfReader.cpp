#include "PdfReader.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString info(const QString& path) {
    return run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
}

} // namespace

namespace pdfreader {

int pageCount(const QString& path) {
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(info(path));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QSizeF pageSize(const QString& path) {
    static const QRegularExpression size(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = size.match(info(path));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

QString pageText(const QString& path, int page) {
    // Fonts may map CJK characters to their compatibility forms; fold them back.
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                QString::number(page), QStringLiteral("-l"), QString::number(page), path,
                QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

} // namespace pdfreader
