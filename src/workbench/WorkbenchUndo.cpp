// The project's undo history: one step per change, typing merged per field.
#include "workbench/Workbench.h"

#include "session/CoilSession.h"
#include "tools/ToolsPanel.h"
#include "workbench/FrequencyField.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextCursor>
#include <QUndoStack>

namespace {

enum TypingSource { TITLE = 1, NOTES = 2 };
constexpr int NOT_TYPING = -1;
constexpr int UNDO_LIMIT = 500;

bool isHistoryKey(const QKeyEvent* key) {
    const QKeyCombination combination = key->keyCombination();
    return QKeySequence(combination) == QKeySequence(Qt::CTRL | Qt::Key_Z) ||
           QKeySequence(combination) == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) ||
           QKeySequence(combination) == QKeySequence(Qt::CTRL | Qt::Key_Y);
}

// Text fields keep Ctrl+Z for their own undo, which would bypass the
// project's history; this hands those keys to the window's actions.
class HistoryKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            isHistoryKey(static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

WorkbenchSnapshot Workbench::snapshot() {
    // The session holds the project once it has taken the widgets' last change.
    syncSession();
    return {coilSession->document(), wireCombo->currentIndex()};
}

void Workbench::createUndoHistory() {
    undoStack = new QUndoStack(this);
    // Each step keeps two copies of the project, catalogue included: a bound
    // keeps a long session with a large catalogue small.
    undoStack->setUndoLimit(UNDO_LIMIT);
    QAction* undo = undoStack->createUndoAction(this);
    undo->setObjectName(QStringLiteral("undoAction"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = undoStack->createRedoAction(this);
    redo->setObjectName(QStringLiteral("redoAction"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addAction(undo);
    addAction(redo);
    historyKeys = new HistoryKeyFilter(this);
    extendHistoryTo(this);

    // The stack announces a last change of its clean state while the window
    // is destroyed; the title field, gone by then, ends this connection.
    connect(undoStack, &QUndoStack::cleanChanged, titleEdit, [this](bool clean) {
        modified = !clean;
        updateWindowTitle();
    });

    // Connected after the input handlers, so each records the state those
    // handlers leave behind (recalculated table, adjusted diameters).
    connect(titleEdit, &QLineEdit::textChanged, this, [this] { recordChange(TITLE); });
    connect(notesEdit, &QPlainTextEdit::textChanged, this, [this] { recordChange(NOTES); });
    const auto other = [this] { recordChange(NOT_TYPING); };
    connect(modeCombo, &QComboBox::currentIndexChanged, this, other);
    connect(wireCombo, &QComboBox::currentIndexChanged, this, other);
    connect(turnsSpin, &QSpinBox::valueChanged, this, other);
    connect(analysisField, &FrequencyField::hzChanged, this, other);
    for (QDoubleSpinBox* spin : dimensionSpins)
        connect(spin, &QDoubleSpinBox::valueChanged, this, other);
    connect(resultsTable, &QTableWidget::currentCellChanged, this, other);
    // The catalogue joins when its tab is built (connectCatalogToHistory); the
    // tool inputs report through the tools panel's callback (buildToolsPanel).
    if (catalogTable)
        connectCatalogToHistory(catalogTable->parentWidget());
}

void Workbench::connectCatalogToHistory(QWidget* page) {
    if (!undoStack)
        return; // createUndoHistory connects it
    // After the catalogue's own handlers, as the inputs above.
    const auto other = [this] { recordChange(NOT_TYPING); };
    connect(catalogTable, &QTableWidget::cellChanged, this, other);
    for (const char* name : {"add", "remove", "use"})
        connect(page->findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this,
                other);
    extendHistoryTo(page);
}

void Workbench::extendHistoryTo(QWidget* root) {
    // The tool windows are windows of their own: the keys work there too.
    for (QDialog* tool : root->findChildren<QDialog*>()) {
        tool->addAction(findChild<QAction*>(QStringLiteral("undoAction")));
        tool->addAction(findChild<QAction*>(QStringLiteral("redoAction")));
    }
    for (QWidget* field : root->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field) ||
            qobject_cast<QAbstractSpinBox*>(field))
            field->installEventFilter(historyKeys);
    }
}

void Workbench::recordChange(int source) {
    if (updating || restoringSnapshot || !undoStack)
        return;
    WorkbenchSnapshot now = snapshot();
    shareUnchangedTexts(now, undoBaseline);
    // The picker alone is no change of the project (a language switch
    // resets it, a wire may repeat the diameters already entered).
    if (now.project == undoBaseline.project) {
        undoBaseline.wireIndex = now.wireIndex;
        return;
    }
    // Typing merges while nothing else happened in between: no other
    // field, no undo or redo.
    const bool typing = source != NOT_TYPING;
    const bool joins = typing && source == lastTypingSource && undoStack->index() == lastPushIndex;
    undoStack->push(new ProjectChangeCommand(
        undoBaseline, now, typing ? source : -1, joins,
        [this](const WorkbenchSnapshot& state) { restoreSnapshot(state); }));
    undoBaseline = std::move(now);
    lastTypingSource = source;
    lastPushIndex = undoStack->index();
}

void Workbench::restoreSnapshot(const WorkbenchSnapshot& state) {
    restoringSnapshot = true;
    // The step goes back in the session; the window then shows the session's
    // project (a copy: the session follows the widgets while they are set).
    coilSession->applyProject(state.project);
    const coil::ProjectDocument restored = coilSession->document();
    applyProject(restored);
    if (state.wireIndex >= 0 && state.wireIndex < wireCombo->count()) {
        const QSignalBlocker blocker(wireCombo);
        wireCombo->setCurrentIndex(state.wireIndex);
    }
    // Typing goes on where it was undone, at the end of the field.
    if (titleEdit->hasFocus())
        titleEdit->end(false);
    if (notesEdit->hasFocus())
        notesEdit->moveCursor(QTextCursor::End);
    restoringSnapshot = false;
    undoBaseline = snapshot();
    shareUnchangedTexts(undoBaseline, state);
    lastTypingSource = NOT_TYPING;
}

void Workbench::startFreshHistory() {
    if (!undoStack)
        return;
    undoStack->clear();
    undoBaseline = snapshot();
    lastTypingSource = NOT_TYPING;
    lastPushIndex = -1;
}

void Workbench::markSavedState() {
    if (undoStack)
        undoStack->setClean();
    lastTypingSource = NOT_TYPING;
}
