// The print and PDF commands of the window.
#include "report/ReportCommands.h"

#include "i18n/TextTables.h"
#include "report/ReportPainter.h"
#include "workbench/AppIdentity.h"
#include "workbench/Dialogs.h"
#include "workbench/Workbench.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

void setUpReportPrinter(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

// The PDF writer does not report failed writes (a full disk): a complete
// file ends with the end-of-file marker of its trailer.
bool pdfIsComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    file.seek(file.size() - 16);
    return file.read(16).contains("%%EOF");
}

// Why path cannot be written, as the file system says; empty when it can.
// The printer itself gives no reason. A probe file it created is removed.
QString openError(const QString& path) {
    QFile probe(path);
    const bool existed = probe.exists();
    if (probe.open(QIODevice::ReadWrite)) {
        probe.close();
        if (!existed)
            QFile::remove(path);
        return QString();
    }
    return probe.errorString();
}

} // namespace

void printReport(Workbench& window) {
    if (window.results.empty() || !hasReportRow(window))
        return;
    QPrinter printer(QPrinter::HighResolution);
    setUpReportPrinter(printer);
    QPrintPreviewDialog preview(&printer, &window);
    preview.setWindowTitle(uiText("print", window.languageIndex));
    preview.resize(1100, 850);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &window,
                     [&window](QPrinter* target) { paintReport(window, *target); });
    dialogs().exec(preview);
}

void exportPdf(Workbench& window) {
    if (window.results.empty() || !hasReportRow(window))
        return;
    const QString path =
        dialogs().saveFileName(&window, uiText("pdf", window.languageIndex),
                               QStringLiteral("HELIVANE.pdf"), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!writeReportPdf(window, path))
        dialogs().warning(&window, QLatin1String(appidentity::CAPTION),
                          uiText("error", window.languageIndex));
}

bool writeReportPdf(Workbench& window, const QString& path, QString* error) {
    // Checked first, so that an unwritable name fails with the file system's
    // reason before anything is painted.
    const QString notWritable = openError(path);
    if (!notWritable.isEmpty()) {
        if (error)
            *error = notWritable;
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setUpReportPrinter(printer);
    paintReport(window, printer);

    if (printer.printerState() == QPrinter::Error) {
        if (error)
            *error = uiText("batchIncomplete", window.languageIndex);
        return false;
    }
    if (!pdfIsComplete(path)) {
        // Written but cut short: do not leave a broken file under the chosen name.
        QFile::remove(path);
        if (error)
            *error = uiText("batchIncomplete", window.languageIndex);
        return false;
    }
    return true;
}
