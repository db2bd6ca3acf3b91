// The wire catalogue, the PDF reports, the single-layer coil, the compact
// layout, the icon and the restoring of the user's window.
#include "verification/FeatureVerificationRun.h"

#include "coil/Winding.h"
#include "i18n/Languages.h"
#include "tools/ToolsPanel.h"
#include "view/CoilView.h"
#include "workbench/DimensionFields.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPixmap>
#include <QPrinter>
#include <QSize>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace verification {

namespace {

using dimensionfield::COPPER;
using dimensionfield::INSULATED;
constexpr int MODEL_MINIMUM_HEIGHT = 210;

} // namespace

void FeatureVerificationRun::checkWireCatalogue() {
    // Built when its tab was shown (the 3D model beside the catalogue).
    check(window.catalogTable != nullptr, "the wire catalogue's tab has been built");
    QTableWidgetItem* name = window.catalogTable->item(0, 0);
    check(name != nullptr, "the wire catalogue shows its first wire");
    name->setText(QStringLiteral("Cu test edit")); // cellChanged, as an edit in place
    check(!window.catalog.empty() && window.catalog.front().name == QStringLiteral("Cu test edit"),
          "renaming a wire in the table renames it in the catalogue");

    window.wireCombo->setCurrentIndex(1);
    const coil::WireSpec& wire = window.catalog.front();
    check(dimension(COPPER) == wire.copperMm && dimension(INSULATED) == wire.insulatedMm,
          "picking a wire copies its diameters exactly");
}

void FeatureVerificationRun::writeReports() {
    showProject(reference);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    paintReportTo(printer, QStringLiteral("/Multistrato.pdf"));

    reference.mode = coil::WindingMode::SingleLayer;
    reference.turns = 20;
    reference.selectedLayer = 1;
    showProject(reference);
    writeReadAndShow(QStringLiteral("/Monostrato.helivane"));
    check(window.results.size() == 1 && window.results.front().totalTurns == 20,
          "the single-layer project reads back with its 20 turns");

    coil::ToolSettings target = window.toolsPanel->toolSettings();
    target.targetMicrohenry = coil::singleLayer(reference.geometry, 15).inductanceUh;
    window.toolsPanel->applyToolSettings(target);
    clickApplyInverse();
    check(window.turnsSpin->value() == 15, "applying the target sets 15 single-layer turns");
    check(!window.results.empty() && window.results.front().totalTurns == 15,
          "the single-layer result follows the applied turns");

    showProject(reference);
    showTab(0);
    saveWindowImage(QStringLiteral("/monostrato-3d.png"));
    showTab(1);
    saveWindowImage(QStringLiteral("/monostrato-schema.png"));
    paintReportTo(printer, QStringLiteral("/Monostrato.pdf"));

    reference.mode = coil::WindingMode::Multilayer;
    reference.geometry.radialMm = 120.0;
    showProject(reference);
    paintReportTo(printer, QStringLiteral("/Multipagina.pdf"));
}

void FeatureVerificationRun::checkLayout() {
    const QSize size = window.size();
    window.resize(1280, 800);
    switchLanguage(LanguageGerman);
    for (int tab = 0; tab < window.tabs->count(); ++tab) {
        showTab(tab);
        check(window.modelView->isVisible() && window.modelView->height() >= MODEL_MINIMUM_HEIGHT,
              "the 3D model keeps its height at 1280 x 800 on every tab");
    }
    saveWindowImage(QStringLiteral("/layout-1280.png"));
    window.resize(size);
}

void FeatureVerificationRun::saveIconAndRestore() {
    const QIcon icon = QApplication::windowIcon();
    check(!icon.isNull(), "the application has its window icon");
    noteWrite(icon.pixmap(QSize(64, 64), QIcon::Normal, QIcon::Off)
                  .save(path(QStringLiteral("/application-icon.png"))),
              QStringLiteral("/application-icon.png"));

    window.languageIndex = startLanguage;
    showProject(start);
    window.retranslate();
    window.modified = false;
    window.updateWindowTitle();
}

} // namespace verification
