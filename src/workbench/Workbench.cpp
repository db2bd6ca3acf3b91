#include "workbench/Workbench.h"

#include "i18n/Languages.h"
#include "i18n/Localization.h"
#include "i18n/TextTables.h"
#include "session/CoilSession.h"
#include "tools/ToolsPanel.h"
#include "uikit/AppIdentity.h"
#include "uikit/Dialogs.h"
#include "uikit/LanguageFonts.h"
#include "uikit/PlainWindowTitle.h"
#include "uikit/WindowPlacement.h"
#include "workbench/FrequencyField.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

Workbench::Workbench(QWidget* parent)
    : QMainWindow(parent) {
    // The language service is created here at the latest, so the saved
    // language and its default locale are in place before any field exists.
    languageIndex = languageIndexForName(catalogLanguageCode(Localization::instance().language()));
    coilSession = new CoilSession(this);
    coilSession->setLanguage(languageIndex);
    // Before any child exists: each widget then meets the sheet once, when it
    // is first polished, instead of being restyled when the sheet arrives.
    loadStyleSheet();

    buildInfoMenu();

    // The central widget joins the window before its children are made, so
    // that each of them meets the sheet once, as it is made, instead of the
    // whole tree being restyled when it joins the window.
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(18, 16, 18, 12);
    centralLayout->setSpacing(14);
    centralLayout->addWidget(buildHeader(central));

    auto* workspace = new QHBoxLayout;
    centralLayout->addLayout(workspace, 1);
    workspace->addWidget(buildSettingsCard(central));
    workspaceSplitter = new QSplitter(Qt::Vertical, central);
    workspaceSplitter->setObjectName(QStringLiteral("workspaceSplitter"));
    workspaceSplitter->setChildrenCollapsible(false);
    workspaceSplitter->addWidget(buildHero(workspaceSplitter));
    workspaceSplitter->addWidget(buildResultsCard(workspaceSplitter));
    workspaceSplitter->setStretchFactor(0, 1);
    workspaceSplitter->setStretchFactor(1, 1);
    workspaceSplitter->setSizes({355, 335});
    workspace->addWidget(workspaceSplitter, 1);

    footerLabel = new QLabel(central);
    footerLabel->setObjectName(QStringLiteral("footer"));
    footerLabel->setWordWrap(true);
    centralLayout->addWidget(footerLabel);

    buildToolsPanel();

    resize(windowplacement::START_SIZE);

    restoreSplitterState();
    restoreWindowGeometry();
    connectInputs();
    createShortcuts();
    createUndoHistory();
    createRecentProjectsMenu();
    acceptProjectDrops();

    // The frequency column waits until the window is up: its rows would only
    // slow the building and first paint down, and a start that ends at once
    // would wait for them at exit.
    coilSession->holdFrequencyWork(true);
    QTimer::singleShot(0, this, [this] { coilSession->holdFrequencyWork(false); });

    catalog = coil::defaultWireCatalog();
    retranslate();

    modified = false;
    keepWindowTitlePlain(this);
    updateWindowTitle();
    startFreshHistory();
}

coil::ProjectDocument Workbench::collectProject() const {
    coil::ProjectDocument project;
    project.geometry.formerMm = dimensionSpins[0]->preciseValue();
    project.geometry.lengthMm = dimensionSpins[1]->preciseValue();
    project.geometry.radialMm = dimensionSpins[2]->preciseValue();
    project.geometry.copperMm = dimensionSpins[3]->preciseValue();
    project.geometry.insulatedMm = dimensionSpins[4]->preciseValue();
    project.mode =
        singleLayerMode() ? coil::WindingMode::SingleLayer : coil::WindingMode::Multilayer;
    project.turns = turnsSpin->value();
    const int row = resultsTable->currentRow();
    project.selectedLayer = row >= 0 ? row + 1 : 1;
    project.title = titleEdit->text();
    const QString notes = notesEdit->toPlainText();
    project.notes = notes == notesAsShown ? notesAsApplied : notes;
    project.wires = catalog;
    project.tools = toolsPanel->toolSettings();
    project.analysisFrequencyHz = analysisField->hz();
    return project;
}

void Workbench::syncSession() {
    if (!toolsPanel)
        return; // still being built
    coilSession->setDocument(collectProject());
    coilSession->selectRow(resultsTable->currentRow());
    coilSession->setFilePath(currentFilePath);
    coilSession->setModified(modified);
    coilSession->setLanguage(languageIndex);
}

void Workbench::closeEvent(QCloseEvent* event) {
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    QSettings settings;
    settings.setValue(QLatin1String(appidentity::SPLITTER_KEY), workspaceSplitter->saveState());
    settings.setValue(QLatin1String(appidentity::GEOMETRY_KEY), normalGeometry());
    settings.setValue(QLatin1String(appidentity::MAXIMIZED_KEY), isMaximized());
    event->accept();
}

void Workbench::restoreWindowGeometry() {
    QList<QRect> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens << screen->availableGeometry();
    }
    const QSettings settings;
    const QVariant stored = settings.value(QLatin1String(appidentity::GEOMETRY_KEY));
    const QRect saved = stored.toRect();
    if (stored.typeId() == QMetaType::QRect && saved.isValid())
        setGeometry(
            windowplacement::restoredGeometry(saved, windowplacement::ASSUMED_FRAME, screens));
    else
        setGeometry(windowplacement::centredIn(windowplacement::START_SIZE,
                                               windowplacement::ASSUMED_FRAME, screens.front()));
    // Only a stored "true" maximizes: any other text is no answer.
    if (settings.value(QLatin1String(appidentity::MAXIMIZED_KEY)).toString() ==
        QLatin1String("true"))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void Workbench::useStartSize() {
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    resize(windowplacement::START_SIZE);
}

void Workbench::restoreSplitterState() {
    const QByteArray state =
        QSettings().value(QLatin1String(appidentity::SPLITTER_KEY)).toByteArray();
    // restoreState() rejects foreign data itself and then keeps the sizes.
    if (!state.isEmpty())
        workspaceSplitter->restoreState(state);
}

void Workbench::loadStyleSheet() {
    QFile file(QStringLiteral(":/theme/workbench.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The sheet names the program's face; the language may add faces for its script.
    const QString sheet =
        QString::fromUtf8(file.readAll())
            .replace(QStringLiteral("font-family: \"Segoe UI\";"),
                     QStringLiteral("font-family: %1;").arg(styleSheetFontFamilies(languageIndex)));
    // Setting an equal sheet again would still restyle every widget.
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

void Workbench::warnRefusedNumber(QAbstractSpinBox* field, const QString& text, bool whole) {
    const QString message =
        whole ? uiText("countRefused", languageIndex).arg(text)
              : uiText("numberRefused", languageIndex).arg(text, field->locale().decimalPoint());
    dialogs().warning(field->window(), QString::fromLatin1(appidentity::CAPTION), message);
}

void Workbench::connectInputs() {
    connect(languageCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { onLanguageSelected(index); });
    connect(modeCombo, &QComboBox::currentIndexChanged, this, [this](int) {
        if (updating)
            return;
        markModified();
        recalculate();
    });
    connect(turnsSpin, &QSpinBox::valueChanged, this, [this](int) {
        if (updating)
            return;
        markModified();
        recalculate();
    });
    connect(titleEdit, &QLineEdit::textChanged, this, [this] {
        if (!updating)
            markModified();
    });
    connect(notesEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (!updating)
            markModified();
    });
    connect(wireCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { onWireSelected(index); });
    for (int i = 0; i < int(dimensionSpins.size()); ++i) {
        connect(dimensionSpins[i], &QDoubleSpinBox::valueChanged, this,
                [this, i](double value) { onDimensionChanged(i, value); });
        connect(dimensionSpins[i], &NumberSpinBox::refused, this, [this, i](const QString& text) {
            warnRefusedNumber(dimensionSpins[i], text, false);
        });
    }
    connect(analysisField, &FrequencyField::hzChanged, this, [this] {
        if (updating)
            return;
        markModified();
        analysisFrequencyChanged();
    });
    connect(analysisField->numberField(), &NumberSpinBox::refused, this,
            [this](const QString& text) {
                warnRefusedNumber(analysisField->numberField(), text, false);
            });
    connect(turnsSpin, &CountSpinBox::refused, this,
            [this](const QString& text) { warnRefusedNumber(turnsSpin, text, true); });
    connect(toolsPanel, &ToolsPanel::numberRefused, this,
            [this](QAbstractSpinBox* field, const QString& text) {
                warnRefusedNumber(field, text, false);
            });
    // Only a new row is a new selection: moving to another cell of the same
    // row changes nothing in the project.
    connect(resultsTable, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                if (updating || row == previousRow)
                    return;
                markModified();
                refreshSelection();
            });
}

QString Workbench::text(const char* id) const {
    return uiText(id, languageIndex);
}

QString Workbench::numberedText(int number) const {
    return workbenchText(number, languageIndex);
}

QLocale Workbench::numberLocale() const {
    return dimensionSpins[0]->locale();
}

QPushButton* Workbench::button(const char* objectName) const {
    return findChild<QPushButton*>(QLatin1String(objectName));
}

bool Workbench::singleLayerMode() const {
    return modeCombo->currentIndex() == 1;
}

void Workbench::setOutputButtonsEnabled(bool enabled) {
    for (const char* name : {"export", "print", "pdf"}) {
        if (QPushButton* b = button(name))
            b->setEnabled(enabled);
    }
}
