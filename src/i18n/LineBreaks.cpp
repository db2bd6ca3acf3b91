#include "i18n/LineBreaks.h"

#include <QStringList>

QString keepPhrasesWhole(const QString& text) {
    static const QString separator = QStringLiteral(" · ");
    // The dot stays with the phrase before it; the line may break after it.
    static const QString keptSeparator = QStringLiteral("\u00A0· ");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        QStringList phrases = line.split(separator);
        for (QString& phrase : phrases)
            phrase.replace(QLatin1Char(' '), QChar(0x00A0));
        line = phrases.join(keptSeparator);
    }
    return lines.join(QLatin1Char('\n'));
}

QString keepNumbersWithUnits(const QString& text) {
    static const QChar enDash(0x2013);
    static const QChar wordJoiner(0x2060);
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool afterDigit = i > 0 && text.at(i - 1).isDigit();
        if (afterDigit && text.at(i) == QLatin1Char(' ')) {
            kept += QChar(0x00A0);
            continue;
        }
        kept += text.at(i);
        // A line may break after a dash: a range ("2,35–16,6 kHz") is held
        // together by an invisible joiner.
        if (afterDigit && text.at(i) == enDash && i + 1 < text.size() && text.at(i + 1).isDigit())
            kept += wordJoiner;
    }
    return kept;
}
