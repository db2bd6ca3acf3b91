#pragma once

#include "coil/InverseSolver.h"
#include "coil/Winding.h"
#include "coil/WireCatalog.h"
#include "project/ProjectDocument.h"
#include "tools/NumberSpinBox.h"
#include "workbench/ProjectChangeCommand.h"

#include <QLocale>
#include <QMainWindow>
#include <QString>

#include <array>
#include <initializer_list>
#include <vector>

class AccuracyTab;
class CoilSession;
class CoilView;
class FittedColumns;
class FrequencyTab;
class FrequencyField;
class LazyPage;
class ResultsTableFill;
class ToolsPanel;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;
class PacedRedraw;
class QUndoStack;
class QWidget;

// The program's main window: input form, results, drawing, 3D model, wire
// catalogue, menus. It binds its widgets to a CoilSession; the reports and
// exports read the session. The fields and handlers the verification run
// reads and calls are public; the rest is the window's own (tests reach it
// through WorkbenchTestAccess).
class Workbench : public QMainWindow {
    Q_OBJECT
public:
    explicit Workbench(QWidget* parent = nullptr);

    // The project the window shows, as the report, the exports and the
    // verification run read it.
    CoilSession& session() const { return *coilSession; }

    int languageIndex = 1;
    bool updating = false;
    bool modified = false;
    bool showAdjustedNote = false;
    double lastCopperDiameter = 1.0;
    QString currentFilePath;
    coil::WireCatalog catalog;
    std::vector<coil::LayerResult> results;
    std::array<NumberSpinBox*, 5> dimensionSpins{};
    std::array<QLabel*, 5> dimensionLabels{};
    QLabel* summaryLabel = nullptr;
    QLabel* footerLabel = nullptr;
    QLabel* turnsLabel = nullptr;
    QLabel* catalogNoteLabel = nullptr;
    QTableWidget* resultsTable = nullptr;
    QComboBox* languageCombo = nullptr;
    QComboBox* modeCombo = nullptr;
    QComboBox* wireCombo = nullptr;
    CountSpinBox* turnsSpin = nullptr;
    QLineEdit* titleEdit = nullptr;
    QPlainTextEdit* notesEdit = nullptr;
    QTabWidget* tabs = nullptr;
    QTableWidget* catalogTable = nullptr;
    CoilView* drawingView = nullptr;
    CoilView* modelView = nullptr;
    ToolsPanel* toolsPanel = nullptr;
    QLabel* heroMetricsLabel = nullptr;
    QLabel* adjustedNoteLabel = nullptr;

    coil::ProjectDocument collectProject() const;

    // Results and their display.
    void recalculate();
    void refreshSelection();
    void onDimensionChanged(int index, double value);
    void applyInverseResult(const coil::InverseResult& result);

    // File commands, title and unsaved changes.
    void markModified();
    void updateWindowTitle();
    bool maybeSave();
    bool saveProject(bool askForPath);
    void openProject();
    // Reads, validates and applies one file; warns and keeps the current
    // project when that fails.
    bool openProjectFile(const QString& path);
    void newProject();
    void applyProject(const coil::ProjectDocument& project);

    // Wire catalogue editor.
    void rebuildCatalogView();
    void onWireSelected(int index);
    void onCatalogCellChanged(int row, int column);
    void addWire();
    void removeWire();
    void useSelectedWire();

    // Language.
    void retranslate();
    void onLanguageSelected(int index);

    // Back to the first start's size, whatever the screen and the stored
    // place: the preview and the verification run make their pictures at it.
    void useStartSize();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class WorkbenchTestAccess;

    // The notes as applied and as the notes field then showed them: the field
    // turns line ends of other systems (CR, U+2028, U+2029) into its own, and
    // unedited notes are saved as they came.
    QString notesAsApplied;
    QString notesAsShown;
    FittedColumns* resultColumns = nullptr;
    // The catalogue, Accuracy and Frequency tabs are built when first shown
    // (or asked for): null until then (catalogTable and catalogNoteLabel
    // too), and their pages stand in for them.
    LazyPage* catalogPage = nullptr;
    QWidget* buildCatalogPage();
    // The catalogue table, its tab built if need be.
    QTableWidget* catalogView();
    void fillCatalogTable();
    void setCatalogTexts();
    void connectCatalogToHistory(QWidget* page);
    void setButtonTexts(std::initializer_list<const char*> names);
    AccuracyTab* accuracyTab = nullptr;
    FrequencyTab* frequencyTab = nullptr;
    LazyPage* accuracyPage = nullptr;
    LazyPage* frequencyPage = nullptr;
    FrequencyField* analysisField = nullptr;
    // The road of Open for a known file (recent list, a dropped file): asks
    // about unsaved changes, then opens it.
    void openProjectAfterAsking(const QString& path);
    // Undo history: every change of the project is one step; New and Open
    // start a fresh history, Save marks the state on disk.
    QUndoStack* undoStack = nullptr;
    WorkbenchSnapshot snapshot();
    void startFreshHistory();
    void markSavedState();

    // Construction steps, in the order the constructor runs them; each part
    // is built straight into its parent in the window.
    void buildInfoMenu();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildSettingsCard(QWidget* parent);
    QWidget* buildHero(QWidget* parent);
    QWidget* buildResultsCard(QWidget* parent);
    void buildToolsPanel();
    void restoreSplitterState();
    // The stored place and size on the screens there are now, or the first
    // start's size on the primary screen; never larger than the screen.
    void restoreWindowGeometry();
    void loadStyleSheet();
    void connectInputs();
    // The warning for text a number field turned down (whole: a count).
    void warnRefusedNumber(QAbstractSpinBox* field, const QString& text, bool whole);
    void createShortcuts();

    void equalizeFormLabels();

    // Accurate inductance beside Wheeler's: the results card's fourth tab, and the
    // comparison added to the summary and the metrics line.
    void buildAccuracyTab();
    void connectAccuracyToTools();
    void showAccurateComparison();

    // The windings at the analysis frequency: the results card's fifth tab, and the
    // selected one's line in the summary and the metrics line.
    void buildFrequencyTab();
    void analysisFrequencyChanged();
    PacedRedraw* frequencyTexts = nullptr;
    // The selected winding's values the summary shows, or null while it has none.
    const void* summaryFrequencyRow = nullptr;

    // The session takes what the widgets hold: the project, its file and
    // state, the language, the selected row.
    void syncSession();
    CoilSession* coilSession = nullptr;
    ResultsTableFill* resultsFill = nullptr;

    void createUndoHistory();
    // source: the text field typed in (merged into one step), or -1.
    void recordChange(int source);
    void restoreSnapshot(const WorkbenchSnapshot& state);

    // The undo keys and actions on the fields and windows under root (the
    // tool windows, built when first used, join later).
    void extendHistoryTo(QWidget* root);
    QObject* historyKeys = nullptr;

    void createRecentProjectsMenu();
    void fillRecentProjectsMenu();
    void retranslateRecentProjects();
    void acceptProjectDrops();
    void acceptProjectDropsIn(QWidget* root);
    QObject* projectDrops = nullptr;

    QString text(const char* id) const;
    QString numberedText(int number) const;
    // Number format of everything the window shows: the dimension fields' locale.
    QLocale numberLocale() const;
    QPushButton* button(const char* objectName) const;
    bool singleLayerMode() const;
    void setOutputButtonsEnabled(bool enabled);

    QSplitter* workspaceSplitter = nullptr;
    QMenu* infoMenu = nullptr;
    QMenu* toolsMenu = nullptr;

    QMenu* recentMenu = nullptr;
    WorkbenchSnapshot undoBaseline;
    bool restoringSnapshot = false;
    int lastTypingSource = -1;
    int lastPushIndex = -1;
};
