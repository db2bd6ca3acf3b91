// The wire catalogue editor: cell edits in the language's number format,
// their rejection, and adding, removing and using wires.
#include "TestClasses.h"
#include "WorkbenchFixture.h"

#include "i18n/Languages.h"
#include "i18n/TextTables.h"
#include "workbench/WorkbenchTestAccess.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

// Spelled out here instead of being taken from the text table, so a change of the English wording
// shows up in computedColumnsAreNotEditable().
const QString WIRE_ERROR =
    QStringLiteral("Enter a name and valid diameters: insulated ≥ copper > 0.");

// Types a new text into a cell the way the editor's commit does.
void edit(Workbench& w, int row, int column, const QString& text) {
    // Setting the text emits itemChanged, and the window's handler then checks the value before
    // this call returns. The row must exist, since item() gives null for a missing cell. The table
    // is reached through WorkbenchTestAccess because the window's own pointer is null until the
    // table is built.
    WorkbenchTestAccess(w).catalogTable()->item(row, column)->setText(text);
}

// Valid wires named W0, W1 and so on. The caller assigns the result to w.catalog and must then
// call rebuildCatalogView(), as the table and the picker do not follow a direct assignment.
coil::WireCatalog manyWires(int n) {
    coil::WireCatalog wires;
    for (int i = 0; i < n; ++i)
        wires.push_back({QStringLiteral("W%1").arg(i), 0.5, 0.6});
    return wires;
}

} // namespace

// Every test makes its own fixture, so no catalogue change reaches the next one. Most edits go to
// row 0, the first default wire, with 0.1 mm copper and 0.129 mm insulated. In the data-driven
// tests QFETCH needs the exact column type, which is why the language constants are cast to int.
class CatalogTest : public QObject {
    Q_OBJECT
private slots:
    void tableAndPickerMirrorTheCatalogue();
    void acceptedEdits_data();
    void acceptedEdits();
    void rejectedEdits_data();
    void rejectedEdits();
    void computedColumnsAreNotEditable();
    void fieldsDoNotReadDigitGrouping_data();
    void fieldsDoNotReadDigitGrouping();
    void addWireAppendsAndSelects();
    void addStopsAtTheLimit();
    void removeWire();
    void useSelectedWire();
};

void CatalogTest::tableAndPickerMirrorTheCatalogue() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    // Italian has a decimal comma, so a cell formatted without the language's locale would differ.
    w.languageCombo->setCurrentIndex(LanguageItalian);
    const QLocale it(QStringLiteral("it_IT"));
    const coil::WireSpec& first = w.catalog.front();
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->item(0, 0)->text(), first.name);
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->item(0, 1)->text(), QStringLiteral("0,1000"));
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->item(0, 2)->text(), QStringLiteral("0,1290"));
    // The computed columns follow from the copper diameter alone: resistance with five decimals,
    // mass with four.
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->item(0, 3)->text(),
             it.toString(coil::resistancePerMetre(0.1), 'f', 5));
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->item(0, 4)->text(),
             it.toString(coil::massPerMetre(0.1), 'f', 4));
    // Entry 0 stands for custom dimensions, so the wire at catalogue index i sits at picker index
    // i + 1.
    QCOMPARE(w.wireCombo->count(), int(w.catalog.size()) + 1);
    QCOMPARE(w.wireCombo->itemText(1), first.name);
    // The entries are plain text without icon or data, so their position is what ties them to the
    // catalogue.
    QVERIFY(w.wireCombo->itemIcon(1).isNull());
    QVERIFY(!w.wireCombo->itemData(1).isValid());
}

// Name, copper and insulated are the whole expected state of row 0 after the edit. The two values
// that a row does not edit repeat the starting ones, so a side effect on a neighbouring cell fails
// as well.
void CatalogTest::acceptedEdits_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("copper");
    QTest::addColumn<double>("insulated");
    const QString n = QStringLiteral("Cu 0.1 mm");
    QTest::newRow("it insulated comma") << int(LanguageItalian) << 2 << "1,5" << n << 0.1 << 1.5;
    QTest::newRow("it copper comma")
        << int(LanguageItalian) << 1 << "0,1234" << n << 0.1234 << 0.129;
    QTest::newRow("de comma") << int(LanguageGerman) << 2 << "0,2" << n << 0.1 << 0.2;
    QTest::newRow("ru comma") << int(LanguageRussian) << 2 << "0,2" << n << 0.1 << 0.2;
    QTest::newRow("en point") << int(LanguageEnglish) << 2 << "1.5" << n << 0.1 << 1.5;
    QTest::newRow("zh point") << int(LanguageChinese) << 2 << "1.5" << n << 0.1 << 1.5;
    // The rule is insulated ≥ copper, so the equal pair 0.129 and 0.129 passes;
    // rejectedEdits_data() tries 0.13.
    QTest::newRow("en copper equal insulated")
        << int(LanguageEnglish) << 1 << "0.129" << n << 0.129 << 0.129;
    // The lowest copper diameter allowed; 0.0009 is among the rejected edits.
    QTest::newRow("en smallest copper")
        << int(LanguageEnglish) << 1 << "0.001" << n << 0.001 << 0.129;
    // The highest diameter allowed; 10000.0001 is among the rejected edits.
    QTest::newRow("en largest insulated")
        << int(LanguageEnglish) << 2 << "10000" << n << 0.1 << 10000.0;
    QTest::newRow("en spaces around number")
        << int(LanguageEnglish) << 2 << " 0.5 " << n << 0.1 << 0.5;
    QTest::newRow("name trimmed") << int(LanguageEnglish) << 0 << "  Litz 7x0.1  "
                                  << "Litz 7x0.1" << 0.1 << 0.129;
    // The longest name allowed; one character more is refused.
    QTest::newRow("name of 200") << int(LanguageItalian) << 0 << QString(200, QLatin1Char('n'))
                                 << QString(200, QLatin1Char('n')) << 0.1 << 0.129;
}

void CatalogTest::acceptedEdits() {
    QFETCH(int, language);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(double, copper);
    QFETCH(double, insulated);
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.languageCombo->setCurrentIndex(language);
    // The picker leaves entry 0 here, so its return to 0 at the end is caused by the edit.
    w.wireCombo->setCurrentIndex(3);
    // Read after the wire was picked, since picking one writes its diameters into the fields.
    const double copperField = w.dimensionSpins[3]->value();
    // Cleared after the set-up, so the mark checked below comes from the edit.
    w.modified = false;
    const std::size_t size = w.catalog.size();

    edit(w, 0, column, typed);

    QCOMPARE(f.fake().count(QStringLiteral("warning")), 0);
    QCOMPARE(w.catalog.size(), size);
    QCOMPARE(w.catalog[0].name, name);
    QCOMPARE(w.catalog[0].copperMm, copper);
    QCOMPARE(w.catalog[0].insulatedMm, insulated);
    QCOMPARE(w.modified, true);
    const QLocale locale(languageLocaleName(language));
    // The accepted value is written back in the language's own format: "1,5" typed in Italian
    // becomes "1,5000".
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->item(0, 1)->text(),
             locale.toString(copper, 'f', 4));
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->item(0, 2)->text(),
             locale.toString(insulated, 'f', 4));
    // An edit of the copper diameter must also refresh the resistance computed from it; for the
    // other columns it stays that of 0.1 mm.
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->item(0, 3)->text(),
             locale.toString(coil::resistancePerMetre(copper), 'f', 5));
    QCOMPARE(w.wireCombo->itemText(1), name);
    // The picker returns to custom dimensions; the fields stay as they were.
    QCOMPARE(w.wireCombo->currentIndex(), 0);
    QCOMPARE(w.dimensionSpins[3]->value(), copperField);
}

// Each row breaks one rule against the starting wire, 0.1 mm copper and 0.129 mm insulated, so a
// failure points at that rule.
void CatalogTest::rejectedEdits_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::newRow("it point") << int(LanguageItalian) << 2 << "1.5";
    QTest::newRow("en comma") << int(LanguageEnglish) << 2 << "1,5";
    QTest::newRow("fr point") << int(LanguageFrench) << 2 << "0.2";
    QTest::newRow("not a number") << int(LanguageEnglish) << 1 << "thin";
    QTest::newRow("empty number") << int(LanguageEnglish) << 1 << "";
    QTest::newRow("copper below 0.001") << int(LanguageEnglish) << 1 << "0.0009";
    QTest::newRow("copper zero") << int(LanguageEnglish) << 1 << "0";
    QTest::newRow("negative") << int(LanguageEnglish) << 1 << "-0.1";
    // Just above the insulated 0.129, so the order of the diameters refuses it and not its size.
    QTest::newRow("copper above insulated") << int(LanguageEnglish) << 1 << "0.13";
    QTest::newRow("insulated below copper") << int(LanguageItalian) << 2 << "0,09";
    // Four decimals are allowed, so the upper limit is what refuses this value.
    QTest::newRow("insulated above 10000") << int(LanguageEnglish) << 2 << "10000.0001";
    // Inside the range and above the copper diameter; the fifth decimal, which the table could not
    // show, is what refuses it.
    QTest::newRow("five decimals") << int(LanguageItalian) << 2 << "0,12345";
    // QLocale can read this as a number, so the parse alone does not keep it out.
    QTest::newRow("infinite") << int(LanguageEnglish) << 2 << "inf";
    QTest::newRow("blank name") << int(LanguageEnglish) << 0 << "   ";
    // QString::trimmed() removes neither character, as they are format characters and not spaces.
    // Trimming alone would leave a name of two characters that nobody can see.
    QTest::newRow("invisible name") << int(LanguageEnglish) << 0 << u"\uFEFF\u200B"_qs;
    QTest::newRow("name of 201") << int(LanguageEnglish) << 0 << QString(201, QLatin1Char('n'));
    // Digit grouping is no number: these would read as 1093 mm.
    QTest::newRow("it grouped") << int(LanguageItalian) << 2 << "1.093";
    // Read as 1093 it would be above the copper diameter and below 10000, so no range check would
    // catch it; the parser has to.
    QTest::newRow("de grouped") << int(LanguageGerman) << 2 << "1.093";
    QTest::newRow("de grouped with decimals") << int(LanguageGerman) << 2 << "1.093,5";
    QTest::newRow("en grouped") << int(LanguageEnglish) << 2 << "1,093";
    QTest::newRow("zh grouped") << int(LanguageChinese) << 2 << "1,093";
    QTest::newRow("fr grouped with a space") << int(LanguageFrench) << 2 << "1 093";
    // U+202F is what QLocale itself may use to group French digits, so it is refused like the
    // ordinary space.
    QTest::newRow("fr grouped with a narrow space") << int(LanguageFrench) << 2 << u"1\u202F093"_qs;
    QTest::newRow("ru grouped with a no-break space")
        << int(LanguageRussian) << 2 << u"1\u00A0093"_qs;
}

void CatalogTest::rejectedEdits() {
    QFETCH(int, language);
    QFETCH(int, column);
    QFETCH(QString, typed);
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.languageCombo->setCurrentIndex(language);
    w.modified = false;
    // A copy, to compare the whole catalogue and not just the edited wire.
    const coil::WireCatalog before = w.catalog;
    const QString shown = WorkbenchTestAccess(w).catalogTable()->item(0, column)->text();

    edit(w, 0, column, typed);

    // Putting the old text back changes the item once more. A count of 1 shows that this is not
    // taken for a second edit.
    QCOMPARE(f.fake().count(QStringLiteral("warning")), 1);
    const FakeDialogs::Call warning = f.fake().last(QStringLiteral("warning"));
    QCOMPARE(warning.title, QStringLiteral("HELIVANE"));
    // The rule, then the cell it refuses: row 1 and the column's header.
    const QStringList lines = warning.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], uiText("wireError", language));
    // Indexed by column; the three editable columns are the ones the rows use.
    static const char* const headers[] = {"wireName", "copper", "insulated"};
    // Checked in pieces because the wording around them differs between languages. Rows are
    // counted from 1 for the user, so row 0 is named as 1.
    QVERIFY2(lines[1].contains(QLatin1Char('1')) &&
                 lines[1].contains(uiText(headers[column], language)),
             qPrintable(lines[1]));
    QCOMPARE(w.catalog, before);
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->item(0, column)->text(), shown);
    QCOMPARE(w.modified, false);
}

// For a refused text, value is what the field held before: 25, 16, 20 or 100. For an accepted one
// it is the number typed. The field is an object name, except for "turns".
void CatalogTest::fieldsDoNotReadDigitGrouping_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("field"); // a dimension, "turns" or a tool input
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    // The warning that says why: "number", "count" or "" for none.
    QTest::addColumn<QString>("warning");
    QTest::newRow("it dimension grouped") << int(LanguageItalian) << "dimension0"
                                          << "1.093" << 25.0 << "number";
    QTest::newRow("de dimension grouped") << int(LanguageGerman) << "dimension1"
                                          << "1.093" << 25.0 << "number";
    // Not even a well-formed group, but the point is still not the German decimal separator, so it
    // is refused and not read as 15.
    QTest::newRow("de dimension, point for a comma") << int(LanguageGerman) << "dimension1"
                                                     << "1.5" << 25.0 << "number";
    QTest::newRow("en dimension grouped") << int(LanguageEnglish) << "dimension0"
                                          << "1,093" << 25.0 << "number";
    QTest::newRow("zh dimension grouped") << int(LanguageChinese) << "dimension2"
                                          << "1,093" << 16.0 << "number";
    QTest::newRow("fr dimension grouped") << int(LanguageFrench) << "dimension0"
                                          << "1 093" << 25.0 << "number";
    QTest::newRow("ru dimension grouped")
        << int(LanguageRussian) << "dimension0" << u"1\u00A0093"_qs << 25.0 << "number";
    QTest::newRow("de turns grouped") << int(LanguageGerman) << "turns"
                                      << "1.093" << 20.0 << "count";
    QTest::newRow("en turns grouped") << int(LanguageEnglish) << "turns"
                                      << "1,093" << 20.0 << "count";
    QTest::newRow("en tool input grouped") << int(LanguageEnglish) << "targetL"
                                           << "1,093" << 100.0 << "number";
    // Spanish groups with a point, so this would otherwise read as 12345.
    QTest::newRow("es tool input grouped") << int(LanguageSpanish) << "targetL"
                                           << "12.345" << 100.0 << "number";
    // The locale's decimal separator is read as before.
    QTest::newRow("de dimension, decimal comma") << int(LanguageGerman) << "dimension1"
                                                 << "1,5" << 1.5 << "";
    QTest::newRow("en dimension, decimal point") << int(LanguageEnglish) << "dimension1"
                                                 << "1.5" << 1.5 << "";
    // The same number as the refused "1.093", typed without grouping.
    QTest::newRow("de turns") << int(LanguageGerman) << "turns"
                              << "1093" << 1093.0 << "";
    QTest::newRow("fr tool input, decimal comma") << int(LanguageFrench) << "targetL"
                                                  << "12,5" << 12.5 << "";
}

// Typed and committed with Enter: grouped text puts the previous value back
// and the field says why, once.
void CatalogTest::fieldsDoNotReadDigitGrouping() {
    QFETCH(int, language);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, warning);
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.languageCombo->setCurrentIndex(language);
    // The turns field is disabled in mode 0 and a disabled field takes no typing, so its rows need
    // mode 1.
    w.modeCombo->setCurrentIndex(field == QLatin1String("turns") ? 1 : 0);
    // A tool's field exists once its window is built.
    WorkbenchTestAccess(w).builtTools();
    // The two fields have different classes, and the cast gives both branches their common base.
    // findChild() gives null for a wrong name, which the check below catches.
    QAbstractSpinBox* box = field == QLatin1String("turns")
                                ? static_cast<QAbstractSpinBox*>(w.turnsSpin)
                                : w.findChild<QDoubleSpinBox*>(field);
    QVERIFY(box);
    // The typed text has to replace the old value, not be added to it.
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    // Null for the turns field, which holds an int; its value is then read from turnsSpin.
    const auto* number = qobject_cast<QDoubleSpinBox*>(box);
    QCOMPARE(number ? number->value() : double(w.turnsSpin->value()), value);

    QCOMPARE(f.fake().count(QStringLiteral("warning")), warning.isEmpty() ? 0 : 1);
    if (warning.isEmpty())
        return;
    const QString decimal = QLocale(languageLocaleName(language)).decimalPoint();
    // A count has no decimals, so its message names just the typed text; the one for numbers also
    // names the separator to use.
    const QString expected = warning == QLatin1String("count")
                                 ? uiText("countRefused", language).arg(typed)
                                 : uiText("numberRefused", language).arg(typed, decimal);
    QCOMPARE(f.fake().last(QStringLiteral("warning")).text, expected);
    QCOMPARE(f.fake().last(QStringLiteral("warning")).title, QStringLiteral("HELIVANE"));
    // Committing the restored value again warns no more.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(f.fake().count(QStringLiteral("warning")), 1);
}

void CatalogTest::computedColumnsAreNotEditable() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    // Columns 0 to 2 hold name, copper and insulated; 3 and 4 are calculated from the copper
    // diameter, so there is nothing to type there.
    for (int column = 0; column < 5; ++column) {
        const bool editable =
            WorkbenchTestAccess(w).catalogTable()->item(4, column)->flags() & Qt::ItemIsEditable;
        QCOMPARE(editable, column <= 2);
    }
    QCOMPARE(WIRE_ERROR, uiText("wireError", LanguageEnglish));
}

void CatalogTest::addWireAppendsAndSelects() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    const int n = int(w.catalog.size());
    f.button("add")->click();
    QCOMPARE(int(w.catalog.size()), n + 1);
    // The name comes from the new number of wires, the diameters are fixed at 1.0 and 1.06 mm.
    QCOMPARE(w.catalog.back(), (coil::WireSpec{QStringLiteral("Cu %1").arg(n + 1), 1.0, 1.06}));
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->rowCount(), n + 1);
    // Rows count from 0, so with n wires before, the new one is row n; in the picker it is entry n
    // + 1.
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->currentRow(), n);
    QCOMPARE(w.wireCombo->itemText(n + 1), QStringLiteral("Cu %1").arg(n + 1));
    QCOMPARE(w.modified, true);

    // Names may repeat after a removal.
    WorkbenchTestAccess(w).catalogTable()->setCurrentCell(0, 0);
    w.removeWire();
    w.addWire();
    QCOMPARE(w.catalog.back().name, QStringLiteral("Cu %1").arg(n + 1));
}

void CatalogTest::addStopsAtTheLimit() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    // One below the limit, so the first add must still work and the second must not.
    w.catalog = manyWires(999);
    w.rebuildCatalogView();
    w.addWire();
    QCOMPARE(int(w.catalog.size()), 1000);
    QCOMPARE(w.catalog.back().name, QStringLiteral("Cu 1000"));
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->rowCount(), 1000);
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->currentRow(), 999);

    // Cleared so that the refused add can be seen to leave the project unmarked.
    w.modified = false;
    w.addWire();
    QCOMPARE(int(w.catalog.size()), 1000);
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->rowCount(), 1000);
    QCOMPARE(w.modified, false);
    // At the limit the command does nothing and opens no dialog either.
    QCOMPARE(f.fake().calls.size(), 0);
}

void CatalogTest::removeWire() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    // Without a current cell there is no wire to remove, and the command must leave the catalogue
    // alone.
    WorkbenchTestAccess(w).catalogTable()->setCurrentCell(-1, -1);
    const std::size_t n = w.catalog.size();
    f.button("remove")->click();
    QCOMPARE(w.catalog.size(), n);
    QCOMPARE(w.modified, false);

    // Copied before the removal, after which this wire moves up to index 0.
    const QString second = w.catalog[1].name;
    WorkbenchTestAccess(w).catalogTable()->setCurrentCell(0, 0);
    f.button("remove")->click();
    QCOMPARE(w.catalog.size(), n - 1);
    QCOMPARE(w.catalog.front().name, second);
    QCOMPARE(w.modified, true);
    // Removing asks nothing, with or without a selection.
    QCOMPARE(f.fake().calls.size(), 0);

    w.catalog = manyWires(1);
    w.rebuildCatalogView();
    WorkbenchTestAccess(w).catalogTable()->setCurrentCell(0, 0);
    w.removeWire();
    QVERIFY(w.catalog.empty());
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->rowCount(), 0);
    // Just the entry for custom dimensions is left.
    QCOMPARE(w.wireCombo->count(), 1);
    // An empty catalogue goes into the project as empty and is not filled up with the default
    // wires.
    QCOMPARE(w.collectProject().wires.size(), std::size_t(0));
}

void CatalogTest::useSelectedWire() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    // Starts on the catalogue tab, so that staying there and leaving it can be told apart.
    w.tabs->setCurrentIndex(2);
    WorkbenchTestAccess(w).catalogTable()->setCurrentCell(-1, -1);
    f.button("use")->click();
    QCOMPARE(w.wireCombo->currentIndex(), 0);
    QCOMPARE(w.tabs->currentIndex(), 2);

    // Needs at least 31 default wires. Row 30 becomes picker entry 31, after the one for custom
    // dimensions.
    WorkbenchTestAccess(w).catalogTable()->setCurrentCell(30, 0);
    f.button("use")->click();
    const coil::WireSpec& wire = w.catalog[30];
    QCOMPARE(w.wireCombo->currentIndex(), 31);
    QCOMPARE(w.dimensionSpins[3]->value(), wire.copperMm);
    QCOMPARE(w.dimensionSpins[4]->value(), wire.insulatedMm);
    // A successful use leads back to the first tab; without a selection the tab stayed.
    QCOMPARE(w.tabs->currentIndex(), 0);
    QCOMPARE(w.modified, true);
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("* ")));
    QCOMPARE(w.collectProject().geometry.copperMm, wire.copperMm);
    // Both diameters come from the wire, so the insulated one was not adjusted and no note is due.
    QVERIFY(!w.showAdjustedNote);
}

// The class is defined in this source file, so other code gets the test from here as a plain
// QObject, which the caller then owns.
std::unique_ptr<QObject> makeCatalogTest() {
    return std::make_unique<CatalogTest>();
}

#include "CatalogTest.moc"
