// The project's undo history driven through the window's own widgets.
#include "HelivaneVersion.h"
#include "TestClasses.h"
#include "WorkbenchFixture.h"
#include "workbench/WorkbenchTestAccess.h"

#include "tools/NumberSpinBox.h"
#include "tools/ToolsPanel.h"
#include "workbench/FrequencyField.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// One user action, written "kind:argument".
void act(WorkbenchFixture& f, const QString& step) {
    Workbench& w = f.window();
    const QString kind = step.section(QLatin1Char(':'), 0, 0);
    const QString arg = step.section(QLatin1Char(':'), 1);
    const QString key = arg.section(QLatin1Char('='), 0, 0);
    const QString value = arg.section(QLatin1Char('='), 1);
    if (kind == QLatin1String("type-title")) {
        QTest::keyClicks(w.titleEdit, arg);
    } else if (kind == QLatin1String("type-notes")) {
        QTest::keyClicks(w.notesEdit, arg);
    } else if (kind == QLatin1String("dimension")) {
        w.dimensionSpins[key.toInt()]->setValue(value.toDouble());
    } else if (kind == QLatin1String("mode")) {
        w.modeCombo->setCurrentIndex(arg.toInt());
    } else if (kind == QLatin1String("turns")) {
        w.turnsSpin->setValue(arg.toInt());
    } else if (kind == QLatin1String("wire")) {
        w.wireCombo->setCurrentIndex(arg.toInt());
    } else if (kind == QLatin1String("row")) {
        w.resultsTable->setCurrentCell(arg.toInt(), 0);
    } else if (kind == QLatin1String("wire-name")) {
        WorkbenchTestAccess(w).catalogTable()->item(0, 0)->setText(arg);
    } else if (kind == QLatin1String("add-wire")) {
        f.button("add")->click();
    } else if (kind == QLatin1String("use-none")) {
        WorkbenchTestAccess(w).catalogTable()->setCurrentCell(-1, -1);
        f.button("use")->click();
    } else if (kind == QLatin1String("remove-wire")) {
        WorkbenchTestAccess(w).catalogTable()->setCurrentCell(arg.toInt(), 0);
        f.button("remove")->click();
    } else if (kind == QLatin1String("tool")) {
        WorkbenchTestAccess(w).builtTools()->findChild<QDoubleSpinBox*>(key)->setValue(
            value.toDouble());
    } else if (kind == QLatin1String("tool-mode")) {
        WorkbenchTestAccess(w)
            .builtTools()
            ->findChild<QComboBox*>(QStringLiteral("lcMode"))
            ->setCurrentIndex(arg.toInt());
    } else if (kind == QLatin1String("tool-check")) {
        WorkbenchTestAccess(w).builtTools()->findChild<QCheckBox*>(arg)->toggle();
    } else if (kind == QLatin1String("analysis")) {
        WorkbenchTestAccess(w).analysisField()->numberField()->setValue(arg.toDouble());
    } else if (kind == QLatin1String("analysis-unit")) {
        WorkbenchTestAccess(w).analysisField()->unitPicker()->setCurrentIndex(arg.toInt());
    } else if (kind == QLatin1String("language")) {
        w.languageCombo->setCurrentIndex(arg.toInt());
    } else if (kind == QLatin1String("undo")) {
        WorkbenchTestAccess(w).undoStack()->undo();
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

} // namespace

class UndoTest : public QObject {
    Q_OBJECT
private slots:
    void everyChangeIsOneStepBackAndForth_data();
    void everyChangeIsOneStepBackAndForth();
    void undoToTheSavedStateClearsTheMark();
    void newAndOpenStartAFreshHistory_data();
    void newAndOpenStartAFreshHistory();
    void keysReachTheHistoryFromTextFields_data();
    void keysReachTheHistoryFromTextFields();
    void keysWorkInAToolWindow();
    void stepsShareTheUnchangedNotes();
};

void UndoTest::everyChangeIsOneStepBackAndForth_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("expectedSteps");
    auto row = [](const char* name, QStringList steps, int expected) {
        QTest::newRow(name) << steps << expected;
    };
    row("former diameter", {"dimension:0=31.5"}, 1);
    row("copper raises insulated in the same step", {"dimension:3=1.5"}, 1);
    row("invalid geometry", {"dimension:4=0.5"}, 1);
    row("winding type", {"mode:1"}, 1);
    row("turns", {"mode:1", "turns:25"}, 2);
    row("wire choice", {"wire:3"}, 1);
    row("a language switch is no step", {"wire:3", "language:0", "use-none", "type-title:x"}, 2);
    row("selected row", {"row:4"}, 1);
    row("typing the title merges", {"type-title: tank"}, 1);
    row("typing the notes merges", {"type-notes:wind tight"}, 1);
    row("typing in turn in two fields", {"type-title:ab", "type-notes:cd", "type-title:ef"}, 3);
    row("typing after an undo starts a new step",
        {"type-notes:x", "type-title:ab", "undo", "type-notes:y"}, 2);
    row("catalogue rename", {"wire-name:Litz 20x0.1"}, 1);
    row("rejected catalogue edit is no step", {"wire-name:   "}, 0);
    row("catalogue addition", {"add-wire"}, 1);
    row("catalogue removal", {"remove-wire:2"}, 1);
    row("tool value", {"tool:targetL=47"}, 1);
    row("tool choice and check box", {"tool-mode:2", "tool-check:selectedR"}, 2);
    row("analysis frequency", {"analysis:3.5"}, 1);
    row("its unit alone is no step", {"analysis-unit:1", "analysis:2500", "analysis-unit:0"}, 1);
    row("mixed", {"dimension:2=6", "wire:2", "type-title:X", "row:1", "tool:dcCurrent=125"}, 5);
}

void UndoTest::everyChangeIsOneStepBackAndForth() {
    QFETCH(QStringList, steps);
    QFETCH(int, expectedSteps);
    WorkbenchFixture f;
    Workbench& w = f.window();
    const WorkbenchSnapshot start = WorkbenchTestAccess(w).snapshot();
    const QString startTitle = w.windowTitle();

    for (const QString& step : steps)
        act(f, step);
    const WorkbenchSnapshot end = WorkbenchTestAccess(w).snapshot();
    const std::vector<coil::LayerResult> endResults = w.results;
    QCOMPARE(WorkbenchTestAccess(w).undoStack()->index(), expectedSteps);

    while (WorkbenchTestAccess(w).undoStack()->canUndo())
        WorkbenchTestAccess(w).undoStack()->undo();
    QCOMPARE(WorkbenchTestAccess(w).snapshot(), start);
    QCOMPARE(w.modified, false);
    QCOMPARE(w.windowTitle(), startTitle);

    while (WorkbenchTestAccess(w).undoStack()->canRedo())
        WorkbenchTestAccess(w).undoStack()->redo();
    QCOMPARE(WorkbenchTestAccess(w).snapshot(), end);
    QVERIFY(w.results == endResults);
    QCOMPARE(w.modified, expectedSteps > 0);
}

void UndoTest::undoToTheSavedStateClearsTheMark() {
    QTemporaryDir dir;
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.dimensionSpins[0]->setValue(30);
    f.fake().saveAnswers = {dir.filePath(QStringLiteral("saved.helivane"))};
    QVERIFY(w.saveProject(false));
    QTest::keyClicks(w.titleEdit, QStringLiteral("!"));
    QVERIFY(w.windowTitle().startsWith(QLatin1String("* ")));

    WorkbenchTestAccess(w).undoStack()->undo(); // back to what is on disk
    QCOMPARE(w.modified, false);
    QCOMPARE(w.windowTitle(), QStringLiteral("HELIVANE — HELIVANE " HELIVANE_VERSION));
    WorkbenchTestAccess(w).undoStack()->undo(); // before the save: differs from the file again
    QCOMPARE(w.modified, true);
    QCOMPARE(w.dimensionSpins[0]->value(), 25.0);
    WorkbenchTestAccess(w).undoStack()->redo();
    QCOMPARE(w.modified, false);
    QCOMPARE(w.dimensionSpins[0]->value(), 30.0);
}

void UndoTest::newAndOpenStartAFreshHistory_data() {
    QTest::addColumn<bool>("open");
    QTest::newRow("new") << false;
    QTest::newRow("open") << true;
}

void UndoTest::newAndOpenStartAFreshHistory() {
    QFETCH(bool, open);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.helivane"));
    WorkbenchFixture f;
    Workbench& w = f.window();
    f.fake().saveAnswers = {path};
    QVERIFY(w.saveProject(false));
    w.dimensionSpins[1]->setValue(12);
    w.modeCombo->setCurrentIndex(1);
    QCOMPARE(WorkbenchTestAccess(w).undoStack()->count(), 2);

    f.fake().questionAnswers = {QMessageBox::Discard};
    f.fake().openAnswers = {path};
    if (open)
        w.openProject();
    else
        w.newProject();
    QCOMPARE(WorkbenchTestAccess(w).undoStack()->count(), 0);
    QVERIFY(!WorkbenchTestAccess(w).undoStack()->canUndo() &&
            !WorkbenchTestAccess(w).undoStack()->canRedo());
    QCOMPARE(w.modified, false);
    // The new history starts at the project now shown.
    w.dimensionSpins[0]->setValue(40);
    WorkbenchTestAccess(w).undoStack()->undo();
    QCOMPARE(w.dimensionSpins[0]->value(), 25.0);
    QCOMPARE(w.modified, false);
}

void UndoTest::keysReachTheHistoryFromTextFields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QKeySequence>("redoKey");
    QTest::newRow("title, Ctrl+Shift+Z")
        << QStringLiteral("title") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::newRow("notes, Ctrl+Y") << QStringLiteral("notes") << QKeySequence(Qt::CTRL | Qt::Key_Y);
}

void UndoTest::keysReachTheHistoryFromTextFields() {
    QFETCH(QString, field);
    QFETCH(QKeySequence, redoKey);
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QWidget* target = field == QLatin1String("title") ? static_cast<QWidget*>(w.titleEdit)
                                                      : static_cast<QWidget*>(w.notesEdit);
    auto textOf = [&] {
        return field == QLatin1String("title") ? w.titleEdit->text() : w.notesEdit->toPlainText();
    };
    target->setFocus();
    const QString before = textOf();
    // The mode change makes two steps, so the field's own undo (one step
    // for everything typed) would not reach the same state.
    w.modeCombo->setCurrentIndex(1);
    QTest::keyClicks(target, QStringLiteral("abc"));
    const QString typed = textOf();

    QTest::keySequence(target, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(textOf(), before);
    QCOMPARE(w.modeCombo->currentIndex(), 1);
    QTest::keySequence(target, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(w.modeCombo->currentIndex(), 0);
    QTest::keySequence(target, redoKey);
    QTest::keySequence(target, redoKey);
    QCOMPARE(textOf(), typed);
    QCOMPARE(w.modeCombo->currentIndex(), 1);

    // Typing after an undo goes on at the end of the field.
    QTest::keySequence(target, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QTest::keyClicks(target, QStringLiteral("!"));
    QCOMPARE(textOf(), before + QLatin1Char('!'));
}

void UndoTest::keysWorkInAToolWindow() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    w.toolsPanel->showTool(0);
    QWidget* tool = w.toolsPanel->toolWindow(0);
    tool->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tool));
    auto* target =
        WorkbenchTestAccess(w).builtTools()->findChild<QDoubleSpinBox*>(QStringLiteral("targetL"));
    target->setFocus();
    target->setValue(47);
    QTest::keySequence(target, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(target->value(), 100.0);
    QTest::keySequence(target, QKeySequence(Qt::CTRL | Qt::Key_Y));
    QCOMPARE(target->value(), 47.0);
}

std::unique_ptr<QObject> makeUndoTest() {
    return std::make_unique<UndoTest>();
}

#include "UndoTest.moc"

void UndoTest::stepsShareTheUnchangedNotes() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.notesEdit->setPlainText(QString(coil::MAX_NOTES_LENGTH, QLatin1Char('n')));
    // Edits of other fields, with an undo and redo between them.
    for (const double length : {26.0, 27.0, 28.0})
        w.dimensionSpins[1]->setValue(length);
    WorkbenchTestAccess(w).undoStack()->undo();
    WorkbenchTestAccess(w).undoStack()->redo();
    w.dimensionSpins[1]->setValue(29.0);
    QCOMPARE(WorkbenchTestAccess(w).undoStack()->count(), 5);

    // Every state after the notes were typed holds the one copy of them.
    const auto* typed =
        dynamic_cast<const ProjectChangeCommand*>(WorkbenchTestAccess(w).undoStack()->command(0));
    QVERIFY(typed);
    const QChar* notes = typed->after().project.notes.constData();
    for (int i = 1; i < WorkbenchTestAccess(w).undoStack()->count(); ++i) {
        const auto* step = dynamic_cast<const ProjectChangeCommand*>(
            WorkbenchTestAccess(w).undoStack()->command(i));
        QVERIFY(step);
        QCOMPARE(step->before().project.notes.constData(), notes);
        QCOMPARE(step->after().project.notes.constData(), notes);
        // The catalogue's names are shared as well.
        QCOMPARE(step->after().project.wires.front().name.constData(),
                 typed->after().project.wires.front().name.constData());
    }
}
