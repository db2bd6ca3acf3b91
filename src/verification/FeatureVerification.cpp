// Entry point of the feature verification run and the helpers every step uses.
#include "verification/FeatureVerification.h"

#include "project/ProjectFile.h"
#include "report/PdfTextLayer.h"
#include "report/ReportPainter.h"
#include "session/CoilSession.h"
#include "tools/ToolsPanel.h"
#include "uikit/Dialogs.h"
#include "verification/FeatureVerificationRun.h"
#include "view/CoilView.h"
#include "workbench/Workbench.h"
#include "workbench/WorkbenchReports.h"

#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

#include <cmath>
#include <exception>

namespace {

constexpr double DIAMETER_TOLERANCE_MM = 1e-8;

// Answers every dialog at once and remembers that one was raised: an
// unattended run must never wait for a user, and a dialog means a step went
// somewhere the scenario does not go.
class UnattendedDialogs : public Dialogs {
public:
    QString raised; // text of the first dialog, empty while none was raised

    QMessageBox::StandardButton question(QWidget*, const QString&, const QString& text,
                                         QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton) override {
        note(text);
        return QMessageBox::Cancel;
    }
    void warning(QWidget*, const QString&, const QString& text) override { note(text); }
    void critical(QWidget*, const QString&, const QString& text) override { note(text); }
    QString saveFileName(QWidget*, const QString& caption, const QString&,
                         const QString&) override {
        note(caption);
        return QString();
    }
    QString openFileName(QWidget*, const QString& caption, const QString&,
                         const QString&) override {
        note(caption);
        return QString();
    }
    int exec(QDialog& dialog) override {
        note(dialog.windowTitle());
        return QDialog::Rejected;
    }

private:
    void note(const QString& text) {
        if (raised.isEmpty())
            raised = text.isEmpty() ? QStringLiteral("(untitled dialog)") : text;
    }
};

} // namespace

bool runFeatureVerification(Workbench& window, const QString& outputFolder) {
    UnattendedDialogs unattended;
    Dialogs* const previous = &dialogs();
    setDialogs(&unattended);
    const auto restoreDialogs = qScopeGuard([previous] { setDialogs(previous); });

    verification::FeatureVerificationRun run(window, outputFolder);
    try {
        run.run();
    } catch (const verification::CheckFailed& failure) {
        qWarning("Feature verification failed: %s", qUtf8Printable(failure.what));
        return false;
    } catch (const std::exception& error) {
        qWarning("Feature verification stopped by an error: %s", error.what());
        return false;
    }
    if (!unattended.raised.isEmpty()) {
        qWarning("Feature verification failed: a dialog was raised: %s",
                 qUtf8Printable(unattended.raised));
        return false;
    }
    if (!run.failedWrites().isEmpty()) {
        // The run went on without them, but evidence that is missing is not a pass.
        qWarning("Feature verification failed: could not write %s",
                 qUtf8Printable(run.failedWrites().join(QStringLiteral(", "))));
        return false;
    }
    return true;
}

namespace verification {

FeatureVerificationRun::FeatureVerificationRun(Workbench& window, const QString& outputFolder)
    : window(window)
    , folder(outputFolder) {}

void FeatureVerificationRun::run() {
    prepare();
    checkInsulatedDiameterRules();
    checkReferenceProject();
    checkLanguages();
    checkInverseToolAndModel();
    checkCameraInteraction();
    checkWireCatalogue();
    writeReports();
    checkLayout();
    saveIconAndRestore();
    saveAccuracyTab();
    saveFrequencyTab();
}

void FeatureVerificationRun::check(bool condition, const char* what) const {
    if (!condition)
        throw CheckFailed{QString::fromUtf8(what)};
}

QString FeatureVerificationRun::path(const QString& name) const {
    return folder + name;
}

void FeatureVerificationRun::processEvents() const {
    QApplication::processEvents(QEventLoop::AllEvents);
}

QImage FeatureVerificationRun::modelImage() const {
    return window.modelView->grab().toImage();
}

void FeatureVerificationRun::saveWindowImage(const QString& name) {
    // Settled pictures: the summary shows the selected winding's values.
    window.session().finishSelectedFrequency();
    processEvents();
    noteWrite(window.grab().save(path(name)), name);
}

void FeatureVerificationRun::showProject(const coil::ProjectDocument& project) {
    window.applyProject(project);
}

void FeatureVerificationRun::writeReadAndShow(const QString& name) {
    coil::writeProjectFile(path(name), window.collectProject());
    showProject(coil::readProjectFile(path(name)));
}

void FeatureVerificationRun::setDimension(int index, double value) {
    // As typed into the field: valueChanged reaches the window's handler.
    window.dimensionSpins[index]->setValue(value);
}

double FeatureVerificationRun::dimension(int index) const {
    return window.dimensionSpins[index]->value();
}

bool FeatureVerificationRun::dimensionIs(int index, double expected) const {
    return std::abs(dimension(index) - expected) <= DIAMETER_TOLERANCE_MM;
}

void FeatureVerificationRun::switchLanguage(int index) {
    window.languageIndex = index;
    window.retranslate();
}

void FeatureVerificationRun::showTab(int index) {
    window.tabs->setCurrentIndex(index);
    processEvents();
}

void FeatureVerificationRun::clickApplyInverse() {
    window.toolsPanel->buildWindows();
    auto* apply = window.toolsPanel->findChild<QPushButton*>(QStringLiteral("applyInverse"));
    check(apply != nullptr, "the tools panel has its apply button");
    apply->click();
}

void FeatureVerificationRun::paintReportTo(QPrinter& printer, const QString& name) {
    printer.setOutputFileName(path(name));
    paintReport(window, printer);
    const bool painted = printer.printerState() != QPrinter::Error;
    noteWrite(painted, name);
    // The text layer is mended once the file is written, as the PDF command does.
    if (painted && printer.outputFormat() == QPrinter::PdfFormat)
        mendCharacterMapsOfFile(path(name));
}

void FeatureVerificationRun::noteWrite(bool written, const QString& name) {
    if (!written)
        unwritten.append(name);
}

} // namespace verification
