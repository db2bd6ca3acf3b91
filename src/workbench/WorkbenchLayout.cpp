// The widget tree of the main window, its menus and shortcuts.
#include "workbench/Workbench.h"

#include "i18n/Languages.h"
#include "report/ReportCommands.h"
#include "tools/ToolsPanel.h"
#include "uikit/FittedColumns.h"
#include "uikit/LanguagePicker.h"
#include "uikit/LazyIcon.h"
#include "uikit/LazyPage.h"
#include "uikit/PhraseLabel.h"
#include "update/ProgramInformation.h"
#include "view/CoilView.h"
#include "workbench/FrequencyField.h"
#include "workbench/NotesEdit.h"
#include "workbench/ResultsTableFill.h"
#include "workbench/WorkbenchReports.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr double DIMENSION_DEFAULTS[5] = {25.0, 25.0, 16.0, 1.0, 1.06};
constexpr int ROW_HEIGHT = 31;

QPushButton* namedButton(const char* objectName, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(objectName));
    return b;
}

QLabel* namedLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    return label;
}

// Named before it joins its parent: a splitter names the handle it adds
// after the widget.
QWidget* namedPart(const char* objectName, QWidget* parent) {
    auto* part = new QWidget;
    part->setObjectName(QLatin1String(objectName));
    part->setParent(parent);
    return part;
}

// Long items (translated modes, wire names of up to 200 characters) must not
// widen the form beyond the settings card; the popup still shows them whole.
void narrowCombo(QComboBox* combo) {
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
}

void configureTable(QTableWidget* table, int columns) {
    table->setColumnCount(columns);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
}

} // namespace

void Workbench::buildInfoMenu() {
    infoMenu = menuBar()->addMenu(QString());
    infoMenu->setObjectName(QStringLiteral("infoMenu"));
    QAction* about = infoMenu->addAction(QString());
    about->setObjectName(QStringLiteral("aboutAction"));
    connect(about, &QAction::triggered, this, [this] {
        showProgramInformation(
            this, [this] { return maybeSave(); },
            [this] {
                modified = false;
                updateWindowTitle();
            });
    });
}

QWidget* Workbench::buildHeader(QWidget* parent) {
    QWidget* header = namedPart("header", parent);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(18, 12, 18, 12);
    layout->setSpacing(8);

    layout->addWidget(
        new LazyIconLabel(QStringLiteral(":/icons/helivane.png"), QSize(48, 48), header));

    auto* brandColumn = new QVBoxLayout;
    brandColumn->setSpacing(1);
    QLabel* brand = namedLabel(QStringLiteral("brand"), header);
    brand->setText(QStringLiteral("HELIVANE"));
    brandColumn->addWidget(brand);
    brandColumn->addWidget(namedLabel(QStringLiteral("subtitle"), header));
    layout->addLayout(brandColumn);
    layout->addStretch();

    for (const char* name : {"new", "open", "save", "saveAs", "print", "pdf"})
        layout->addWidget(namedButton(name, header));

    languageCombo = new LanguagePicker(header);
    languageCombo->setMinimumWidth(125);
    languageCombo->addItems(nativeLanguageNames());
    languageCombo->setCurrentIndex(languageIndex);
    layout->addWidget(languageCombo);

    auto find = [header](const char* name) {
        return header->findChild<QPushButton*>(QLatin1String(name));
    };
    for (const char* name : {"new", "open", "save", "saveAs", "print", "pdf"}) {
        QPushButton* b = find(name);
        b->setIcon(lazyIcon(QStringLiteral(":/ui/%1.svg").arg(QLatin1String(name))));
        b->setIconSize(QSize(16, 16));
    }
    for (const char* name : {"saveAs", "print", "pdf"}) {
        QPushButton* b = find(name);
        b->setProperty("compact", true);
        b->setFixedWidth(38);
    }

    connect(find("new"), &QPushButton::clicked, this, [this] { newProject(); });
    connect(find("open"), &QPushButton::clicked, this, [this] { openProject(); });
    connect(find("save"), &QPushButton::clicked, this, [this] { saveProject(false); });
    connect(find("saveAs"), &QPushButton::clicked, this, [this] { saveProject(true); });
    connect(find("print"), &QPushButton::clicked, this, [this] { printReport(*this); });
    connect(find("pdf"), &QPushButton::clicked, this, [this] { exportPdf(*this); });
    return header;
}

QWidget* Workbench::buildSettingsCard(QWidget* parent) {
    QWidget* card = namedPart("settingsCard", parent);
    card->setMinimumWidth(305);
    card->setMaximumWidth(350);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 18, 10, 12);

    auto* scroll = new QScrollArea(card);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    cardLayout->addWidget(scroll);

    // Kept under the scroll area so it stays reachable while the form scrolls.
    QPushButton* exportButton = namedButton("export", card);
    cardLayout->addWidget(exportButton);
    connect(exportButton, &QPushButton::clicked, this, [this] { exportCsv(*this); });

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("settingsContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 0, 8, 4);
    layout->setSpacing(12);
    scroll->setWidget(content);

    layout->addWidget(namedLabel(QStringLiteral("geometryTitle"), content));

    auto* form = new QFormLayout;
    layout->addLayout(form);
    QLabel* titleLabel = namedLabel(QStringLiteral("label_title"), content);
    titleEdit = new QLineEdit(QStringLiteral("HELIVANE"), content);
    titleEdit->setMaxLength(coil::MAX_TITLE_LENGTH);
    form->addRow(titleLabel, titleEdit);

    QLabel* modeLabel = namedLabel(QStringLiteral("label_mode"), content);
    modeCombo = new QComboBox(content);
    narrowCombo(modeCombo);
    modeCombo->addItems({QString(), QString()});
    modeCombo->setCurrentIndex(0);
    form->addRow(modeLabel, modeCombo);

    QLabel* wireLabel = namedLabel(QStringLiteral("label_wire"), content);
    wireCombo = new QComboBox(content);
    narrowCombo(wireCombo);
    form->addRow(wireLabel, wireCombo);

    for (int i = 0; i < int(dimensionSpins.size()); ++i) {
        auto* label = new QLabel(content);
        label->setWordWrap(true);
        dimensionLabels[i] = label;
        auto* spin = new NumberSpinBox(content);
        spin->setObjectName(QStringLiteral("dimension%1").arg(i));
        spin->setDecimals(4);
        spin->setRange(0.001, 10000.0);
        spin->setValue(DIMENSION_DEFAULTS[i]);
        spin->setMinimumWidth(110);
        spin->setKeyboardTracking(false);
        dimensionSpins[i] = spin;
        form->addRow(label, spin);
    }

    turnsLabel = new QLabel(content);
    turnsSpin = new CountSpinBox(content);
    turnsSpin->setRange(1, coil::MAX_TURNS);
    turnsSpin->setValue(20);
    turnsSpin->setKeyboardTracking(false);
    form->addRow(turnsLabel, turnsSpin);

    QLabel* analysisLabel = namedLabel(QStringLiteral("label_analysisFrequency"), content);
    analysisField = new FrequencyField(coil::MIN_ANALYSIS_FREQUENCY_HZ,
                                       coil::MAX_ANALYSIS_FREQUENCY_HZ, content);
    analysisField->setObjectName(QStringLiteral("analysisFrequency"));
    analysisField->setHz(coil::DEFAULT_ANALYSIS_FREQUENCY_HZ);
    form->addRow(analysisLabel, analysisField);

    adjustedNoteLabel = new QLabel(content);
    adjustedNoteLabel->setWordWrap(true);
    layout->addWidget(adjustedNoteLabel);

    // Long summaries wrap between their phrases and never widen the form.
    summaryLabel = new PhraseLabel(content);
    summaryLabel->setObjectName(QStringLiteral("summary"));
    layout->addWidget(summaryLabel);

    layout->addWidget(namedLabel(QStringLiteral("label_notes"), content));
    notesEdit = new NotesEdit(content);
    notesEdit->setMaximumHeight(76);
    layout->addWidget(notesEdit);
    layout->addStretch();
    return card;
}

QWidget* Workbench::buildHero(QWidget* parent) {
    QWidget* hero = namedPart("hero", parent);
    auto* layout = new QVBoxLayout(hero);
    layout->setContentsMargins(16, 12, 16, 6);
    layout->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(namedLabel(QStringLiteral("heroTitle"), hero));
    titleRow->addStretch();
    QPushButton* reset = namedButton("resetCamera", hero);
    reset->setIcon(lazyIcon(QStringLiteral(":/ui/reset.svg")));
    reset->setFixedSize(34, 30);
    titleRow->addWidget(reset);
    layout->addLayout(titleRow);

    modelView = new CoilView(true, hero);
    modelView->setDarkBackground(true);
    modelView->setMinimumHeight(210);
    layout->addWidget(modelView, 1);
    connect(reset, &QPushButton::clicked, this, [this] { modelView->resetCamera(); });

    // Wraps between its figures when they outgrow the card (the largest
    // windings' numbers), instead of widening the window past the screen.
    heroMetricsLabel = new PhraseLabel(hero);
    heroMetricsLabel->setObjectName(QStringLiteral("heroMetrics"));
    heroMetricsLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(heroMetricsLabel);
    return hero;
}

QWidget* Workbench::buildResultsCard(QWidget* parent) {
    QWidget* card = namedPart("resultsCard", parent);
    card->setMinimumHeight(220);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 0, 12, 10);

    tabs = new QTabWidget(card);
    tabs->setDocumentMode(true);
    layout->addWidget(tabs);

    // Each page joins the tabs before it is filled, so it is styled as it is built.
    resultsTable = new QTableWidget;
    tabs->addTab(resultsTable, QString());
    configureTable(resultsTable, 6);
    resultsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultsTable->verticalHeader()->hide();
    resultsTable->horizontalHeader()->setMinimumSectionSize(95);
    resultColumns = new FittedColumns(*resultsTable);
    resultsFill = new ResultsTableFill(*resultsTable);

    drawingView = new CoilView(false);
    tabs->addTab(drawingView, QString());

    // Built when first shown (or asked for), as the Accuracy and Frequency tabs.
    catalogPage = new LazyPage([this] { return buildCatalogPage(); });
    tabs->addTab(catalogPage, QString());
    buildAccuracyTab();
    buildFrequencyTab();
    tabs->setCurrentIndex(0);
    return card;
}

QWidget* Workbench::buildCatalogPage() {
    // Made in its page, so that it is styled as it is built.
    auto* page = new QWidget(catalogPage);
    auto* layout = new QVBoxLayout(page);
    catalogTable = new QTableWidget(page);
    configureTable(catalogTable, 5);
    layout->addWidget(catalogTable);
    auto* buttons = new QHBoxLayout;
    for (const char* name : {"add", "remove", "use"})
        buttons->addWidget(namedButton(name, page));
    layout->addLayout(buttons);
    catalogNoteLabel = new QLabel(page);
    catalogNoteLabel->setWordWrap(true);
    layout->addWidget(catalogNoteLabel);

    // Caught up with the window: its texts and wires, then its handlers.
    setCatalogTexts();
    fillCatalogTable();
    auto find = [page](const char* name) {
        return page->findChild<QPushButton*>(QLatin1String(name));
    };
    connect(find("add"), &QPushButton::clicked, this, [this] { addWire(); });
    connect(find("remove"), &QPushButton::clicked, this, [this] { removeWire(); });
    connect(find("use"), &QPushButton::clicked, this, [this] { useSelectedWire(); });
    connect(catalogTable, &QTableWidget::cellChanged, this,
            [this](int row, int column) { onCatalogCellChanged(row, column); });
    connectCatalogToHistory(page);
    if (projectDrops)
        acceptProjectDropsIn(page);
    return page;
}

void Workbench::buildToolsPanel() {
    toolsPanel = new ToolsPanel(
        [this] {
            if (!updating)
                markModified();
            recordChange(-1); // one undo step, never merged with typing
        },
        [this](const coil::InverseResult& result) { applyInverseResult(result); }, this);
    connectAccuracyToTools();
    // The tool windows are built when first used: they then join the
    // window's history and drop handling (or meet them there, when built
    // while the window is still being made).
    connect(toolsPanel, &ToolsPanel::built, this, [this] {
        if (historyKeys)
            extendHistoryTo(toolsPanel);
        if (projectDrops)
            acceptProjectDropsIn(toolsPanel);
    });

    toolsMenu = menuBar()->addMenu(QString());
    toolsMenu->setObjectName(QStringLiteral("toolsMenu"));
    const char* const tools[] = {"inverseTitle", "lcTitle", "lossTitle"};
    for (int i = 0; i < 3; ++i) {
        QAction* action = toolsMenu->addAction(QString());
        action->setObjectName(QLatin1String(tools[i]));
        connect(action, &QAction::triggered, this, [this, i] { toolsPanel->showTool(i); });
    }
}

void Workbench::createShortcuts() {
    new QShortcut(
        QKeySequence::Save, this, [this] { saveProject(false); }, Qt::WindowShortcut);
    new QShortcut(
        QKeySequence::Open, this, [this] { openProject(); }, Qt::WindowShortcut);
    new QShortcut(
        QKeySequence::Print, this, [this] { printReport(*this); }, Qt::WindowShortcut);
    new QShortcut(
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this, [this] { saveProject(true); },
        Qt::WindowShortcut);
    new QShortcut(
        QKeySequence::New, this, [this] { newProject(); }, Qt::WindowShortcut);
    // The results card's tabs, in a ring, from anywhere in the window (the
    // results table would otherwise take Ctrl+Tab to move its cell).
    new QShortcut(
        QKeySequence::NextChild, this,
        [this] { tabs->setCurrentIndex((tabs->currentIndex() + 1) % tabs->count()); },
        Qt::WindowShortcut);
    new QShortcut(
        QKeySequence::PreviousChild, this,
        [this] {
            tabs->setCurrentIndex((tabs->currentIndex() + tabs->count() - 1) % tabs->count());
        },
        Qt::WindowShortcut);
    // From a tool window as well; closing asks about unsaved changes as usual.
    // Some platforms name no Quit key: Ctrl+Q then.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quitKeys.isEmpty())
        quitKeys = {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    auto* quit = new QShortcut(this);
    quit->setKeys(quitKeys);
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, [this] { close(); });
}
