// The project's wire catalogue: its table, the wire picker and their edits.
#include "workbench/Workbench.h"

#include "coil/NumericFields.h"
#include "i18n/FixedNumberFormat.h"
#include "i18n/NumberText.h"
#include "session/CoilSession.h"
#include "uikit/AppIdentity.h"
#include "uikit/Dialogs.h"
#include "uikit/LazyPage.h"
#include "workbench/DimensionFields.h"
#include "workbench/TableCells.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

#include <utility>

void Workbench::rebuildCatalogView() {
    const bool wasUpdating = updating;
    updating = true;
    fillCatalogTable();
    {
        const QSignalBlocker comboBlocker(wireCombo);
        QStringList names;
        names.reserve(int(catalog.size()));
        for (const coil::WireSpec& wire : catalog)
            names << wire.name;
        wireCombo->clear();
        wireCombo->addItem(text("manual"));
        wireCombo->addItems(names);
    }
    updating = wasUpdating;
}

void Workbench::fillCatalogTable() {
    if (!catalogTable)
        return; // filled when its tab is built
    const bool wasUpdating = std::exchange(updating, true);
    const QSignalBlocker tableBlocker(catalogTable);
    const FixedNumberFormat number(numberLocale());
    catalogTable->setRowCount(int(catalog.size()));
    const CellRefill refill(*catalogTable);
    for (int i = 0; i < int(catalog.size()); ++i) {
        const coil::WireSpec& wire = catalog[i];
        setCellText(*catalogTable, i, 0, wire.name);
        setCellText(*catalogTable, i, 1, number(wire.copperMm, 4));
        setCellText(*catalogTable, i, 2, number(wire.insulatedMm, 4));
        // Derived from the copper diameter: shown, not edited.
        setCellText(*catalogTable, i, 3, number(coil::resistancePerMetre(wire.copperMm), 5), {},
                    false);
        setCellText(*catalogTable, i, 4, number(coil::massPerMetre(wire.copperMm), 4), {}, false);
    }
    updating = wasUpdating;
}

QTableWidget* Workbench::catalogView() {
    catalogPage->content();
    return catalogTable;
}

void Workbench::onWireSelected(int index) {
    if (index < 1 || updating || index > int(catalog.size()))
        return;
    const coil::WireSpec wire = catalog[index - 1];
    updating = true;
    dimensionSpins[dimensionfield::COPPER]->setValue(wire.copperMm);
    dimensionSpins[dimensionfield::INSULATED]->setValue(wire.insulatedMm);
    updating = false;
    modified = true;
    updateWindowTitle();
    recalculate();
}

void Workbench::onCatalogCellChanged(int row, int column) {
    if (updating || row < 0 || row >= int(catalog.size()) || column < 0 || column > 2)
        return;
    const QTableWidgetItem* item = catalogTable->item(row, column);
    const QString shown = item ? item->text() : QString();
    syncSession();
    const coil::WireSpec kept = catalog[std::size_t(row)];
    const WireEditProblem problem = coilSession->editWire(row, column, shown, numberLocale());
    if (problem != WireEditProblem::None) {
        const QString cell = wireEditProblemText(problem, row, column, shown, kept, languageIndex);
        dialogs().warning(this, QString::fromLatin1(appidentity::CAPTION),
                          cell.isEmpty() ? text("wireError")
                                         : text("wireError") + QLatin1Char('\n') + cell);
        rebuildCatalogView(); // puts the previous values back
        return;
    }
    catalog = coilSession->catalog();
    rebuildCatalogView();
    markModified();
}

void Workbench::addWire() {
    syncSession();
    if (!coilSession->addWire())
        return;
    catalog = coilSession->catalog();
    rebuildCatalogView();
    catalogView()->setCurrentCell(int(catalog.size()) - 1, 0);
    markModified();
}

void Workbench::removeWire() {
    const int row = catalogView()->currentRow();
    if (row < 0 || row >= int(catalog.size()))
        return;
    syncSession();
    coilSession->removeWire(row);
    catalog = coilSession->catalog();
    rebuildCatalogView();
    markModified();
}

void Workbench::useSelectedWire() {
    const int row = catalogView()->currentRow();
    if (row < 0 || row >= int(catalog.size()))
        return;
    wireCombo->setCurrentIndex(row + 1);
    tabs->setCurrentIndex(0);
}
