// The tool windows and the catalogue tab are built when first used: what the
// window gave them before (a project, a language, a selected winding) must be
// there then, and a project saved without them keeps its values.
#include "WorkbenchFixture.h"
#include "support/TestProgram.h"

#include "i18n/Languages.h"
#include "i18n/TextTables.h"
#include "project/ProjectFile.h"
#include "tools/ToolsPanel.h"
#include "workbench/WorkbenchTestAccess.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// Tool values unlike the defaults in every field the file holds.
coil::ToolSettings unusualTools() {
    // A field that is lost on the way to or from the file comes back as its default, so a new
    // field of ToolSettings needs an unusual value here too, or the comparisons below cannot
    // notice its loss.
    coil::ToolSettings t;
    // Given in µH although targetMillihenry is set below: the field then shows 4700.123456 / 1000
    // = 4.700123456.
    t.targetMicrohenry = 4700.123456;
    t.lcMode = 1;
    t.useSelectedL = false;
    t.useSelectedR = false;
    t.manualMicrohenry = 33.5;
    t.capacitancePf = 220.0;
    t.frequencyKhz = 7100.0;
    t.minimumCapPf = 12.0;
    t.maximumCapPf = 365.0;
    t.additionalCapPf = 4.7;
    t.reactanceHz = 50.0;
    t.currentMa = 125.0;
    t.manualOhms = 0.25;
    t.targetAccurate = true;
    t.targetMillihenry = true;
    t.lossAtFrequency = true;
    return t;
}

QString writeProjectWithUnusualTools(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("tools.helivane"));
    coil::ProjectDocument project;
    project.tools = unusualTools();
    // Written through the file layer, with no window involved, so what a test reads later has not
    // already passed through the tool fields.
    coil::writeProjectFile(path, project);
    return path;
}

// Everything the three tool windows show as text, in order.
QStringList toolTexts(ToolsPanel& panel) {
    QStringList texts;
    // For the late window this call is also what builds the tools: nothing before it does so.
    for (int tool = 0; tool < 3; ++tool) {
        QDialog* window = panel.toolWindow(tool);
        texts << window->windowTitle();
        // The two lists are compared position by position, so both windows must hold their widgets
        // in the same tree order.
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (auto* label = qobject_cast<QLabel*>(widget))
                texts << label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                texts << button->text();
            else if (auto* combo = qobject_cast<QComboBox*>(widget))
                for (int i = 0; i < combo->count(); ++i)
                    texts << combo->itemText(i);
            else if (auto* spin = qobject_cast<QDoubleSpinBox*>(widget))
                texts << spin->text();
            // Added for every widget, even when empty, so that a missing tooltip shows up as a
            // difference at its own place.
            texts << widget->toolTip();
        }
    }
    return texts;
}

} // namespace

// Qt Test calls init() before each test function, and each function makes its own WorkbenchFixture
// after that. The tests follow one pattern: prepare the window, check that the part is still
// unbuilt, use it, then check that it shows what came before.
class BuiltOnFirstUseTest : public QObject {
    Q_OBJECT
private slots:
    void init() { resetSettings(); }
    void builtOnlyWhenFirstUsed();
    void builtInTheLanguageChosenBefore();
    void openedProjectReachesToolsShownLater();
    void projectSavedWithoutToolsShownKeepsTheirValues();
    void builtToolsJoinTheHistory();
    void catalogueBuiltWhenShownWithWhatCameBefore();
};

void BuiltOnFirstUseTest::builtOnlyWhenFirstUsed() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Showing the main window must not be enough to build the tools.
    QVERIFY(!w.toolsPanel->isBuilt());
    QVERIFY(w.toolsPanel->findChildren<QDialog*>().isEmpty());
    // The Tools menu opens them.
    w.findChild<QMenu*>(QStringLiteral("toolsMenu"))->actions().at(2)->trigger();
    QVERIFY(w.toolsPanel->isBuilt());
    QVERIFY(w.toolsPanel->toolWindow(2)->isVisible());
    // Opening one tool builds all three, so the windows share one built state.
    QCOMPARE(w.toolsPanel->findChildren<QDialog*>().size(), 3);
    w.toolsPanel->toolWindow(2)->hide();
}

// Built after a switch, the windows read as those built at start and
// switched with the window.
void BuiltOnFirstUseTest::builtInTheLanguageChosenBefore() {
    WorkbenchFixture early;
    // Built in the starting language, so the switch below has to retranslate existing widgets. The
    // late window switches first and creates its widgets in German.
    early.window().toolsPanel->buildWindows();
    early.window().languageCombo->setCurrentIndex(LanguageGerman);
    const QStringList switched = toolTexts(*early.window().toolsPanel);

    WorkbenchFixture late;
    late.window().languageCombo->setCurrentIndex(LanguageGerman);
    QVERIFY(!late.window().toolsPanel->isBuilt());
    const QStringList built = toolTexts(*late.window().toolsPanel);
    QCOMPARE(built, switched);
    // Two lists left in English would be equal as well; this proves that the text is German.
    QVERIFY(built.contains(uiText("closeTool", LanguageGerman)));
    auto* capacitor =
        late.window().toolsPanel->findChild<QDoubleSpinBox*>(QStringLiteral("capacitor"));
    QVERIFY(capacitor);
    // The texts do not cover how the field reads input; its locale decides that a comma is the
    // decimal separator.
    QCOMPARE(capacitor->locale().language(), QLocale::German);
}

void BuiltOnFirstUseTest::openedProjectReachesToolsShownLater() {
    QTemporaryDir dir;
    const QString path = writeProjectWithUnusualTools(dir);
    WorkbenchFixture f;
    Workbench& w = f.window();
    QVERIFY(w.openProjectFile(path));
    // Opening hands the values to the panel without building anything.
    QVERIFY(!w.toolsPanel->isBuilt());
    w.toolsPanel->showTool(1);
    QCOMPARE(w.toolsPanel->toolSettings(), unusualTools());
    // The fields show the file's values, in the units it asks for.
    ToolsPanel& panel = *w.toolsPanel;
    QCOMPARE(panel.findChild<QComboBox*>(QStringLiteral("targetUnit"))->currentIndex(), 1);
    // 4700.123456 µH shown in mH, the unit at index 1.
    QCOMPARE(panel.findChild<QDoubleSpinBox*>(QStringLiteral("targetL"))->value(), 4.700123456);
    QCOMPARE(panel.findChild<QComboBox*>(QStringLiteral("lcMode"))->currentIndex(), 1);
    QCOMPARE(panel.findChild<QDoubleSpinBox*>(QStringLiteral("dcCurrent"))->value(), 125.0);
    QVERIFY(!panel.findChild<QCheckBox*>(QStringLiteral("selectedR"))->isChecked());
    // And its results are evaluated for the project's winding.
    QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("lcResult"))->text().isEmpty());
    // Filling the fields from the file sets their values in code, which must not count as an edit.
    QVERIFY(!w.modified);
    w.toolsPanel->toolWindow(1)->hide();
}

void BuiltOnFirstUseTest::projectSavedWithoutToolsShownKeepsTheirValues() {
    QTemporaryDir dir;
    const QString path = writeProjectWithUnusualTools(dir);
    WorkbenchFixture f;
    Workbench& w = f.window();
    QVERIFY(w.openProjectFile(path));
    w.titleEdit->setText(QStringLiteral("Edited"));
    QVERIFY(w.saveProject(false));
    // The save had to take the tool values from the panel itself, as no field existed to read them
    // from.
    QVERIFY(!w.toolsPanel->isBuilt());
    const coil::ProjectDocument saved = coil::readProjectFile(path);
    QCOMPARE(saved.title, QStringLiteral("Edited"));
    QCOMPARE(saved.tools, unusualTools());

    // A new project and the file again, still without the windows.
    w.newProject();
    // The save above cleared the change mark, so newProject() has nothing to ask. Defaults here
    // prove that the values after reopening come from the file.
    QCOMPARE(w.toolsPanel->toolSettings(), coil::ToolSettings{});
    QVERIFY(w.openProjectFile(path));
    QCOMPARE(w.toolsPanel->toolSettings(), unusualTools());
}

void BuiltOnFirstUseTest::builtToolsJoinTheHistory() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    w.toolsPanel->showTool(2);
    QDialog* tool = w.toolsPanel->toolWindow(2);
    // A shortcut works in a window when its action belongs to that window, so the tool needs the
    // main window's undo action.
    QVERIFY(tool->actions().contains(w.findChild<QAction*>(QStringLiteral("undoAction"))));
    auto* current = tool->findChild<QDoubleSpinBox*>(QStringLiteral("dcCurrent"));
    current->setValue(75.0);
    QVERIFY(w.modified);
    // Ctrl+Z in the tool's own field goes to the project's history.
    QVERIFY(QTest::qWaitForWindowExposed(tool));
    // The window system activates windows asynchronously, so this waits; focus and keys sent
    // earlier could miss the tool.
    QTRY_COMPARE(QApplication::activeWindow(), tool);
    current->setFocus();
    QTest::keyClick(current, Qt::Key_Z, Qt::ControlModifier);
    // The default: 50 became 75 by the edit, and one undo brings back 50 in both the settings and
    // the field.
    QCOMPARE(w.toolsPanel->toolSettings().currentMa, 50.0);
    QCOMPARE(current->value(), 50.0);
    tool->hide();
}

void BuiltOnFirstUseTest::catalogueBuiltWhenShownWithWhatCameBefore() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wires.helivane"));
    coil::ProjectDocument project;
    project.wires = {{QStringLiteral("Litz 7"), 0.5, 0.62}, {QStringLiteral("CuL 0.3"), 0.3, 0.34}};
    coil::writeProjectFile(path, project);

    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The pointer stays null until the tab is first shown, so code that uses it has to expect
    // that.
    QVERIFY(!w.catalogTable);
    QVERIFY(w.openProjectFile(path));
    w.languageCombo->setCurrentIndex(LanguageGerman);
    QVERIFY(!w.catalogTable);
    w.tabs->setCurrentIndex(2);
    QTableWidget* table = w.catalogTable;
    QVERIFY(table && table->isVisible());
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("CuL 0.3"));
    // Four decimals with the German comma: 0.3 becomes 0,3000.
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("0,3000"));
    QCOMPARE(table->horizontalHeaderItem(0)->text(), uiText("wireName", LanguageGerman));
    QCOMPARE(f.button("add")->text(), uiText("add", LanguageGerman));
    // Filling the table sets item texts just as an edit does, yet it must not mark the project.
    QVERIFY(!w.modified);

    // An edit in place is a project change and one undo step.
    const int steps = WorkbenchTestAccess(w).undoStack()->count();
    // Setting the text emits itemChanged, the signal a committed cell editor also causes.
    table->item(0, 0)->setText(QStringLiteral("Litz 9"));
    QCOMPARE(w.catalog.front().name, QStringLiteral("Litz 9"));
    QVERIFY(w.modified);
    QCOMPARE(WorkbenchTestAccess(w).undoStack()->count(), steps + 1);
    WorkbenchTestAccess(w).undoStack()->undo();
    // The undo has to refresh the cell as well as the catalogue entry.
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Litz 7"));
}

// A static object, constructed before main() starts, so the test is registered by then.
static RegisterTest<BuiltOnFirstUseTest> registration;

#include "BuiltOnFirstUseTest.moc"
