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
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setUpReportPrinter(printer);
    paintReport(window, printer);

    bool failed = printer.printerState() == QPrinter::Error;
    if (!failed && !pdfIsComplete(path)) {
        // Written but cut short: do not leave a broken file under the chosen name.
        QFile::remove(path);
        failed = true;
    }
    if (failed)
        dialogs().warning(&window, QLatin1String(appidentity::CAPTION),
                          uiText("error", window.languageIndex));
}
