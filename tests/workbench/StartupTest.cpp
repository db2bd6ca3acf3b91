// First start, the widget tree the other subsystems rely on, shortcuts,
// the stored splitter state and closing.
#include "HelivaneVersion.h"
#include "TestClasses.h"
#include "WorkbenchFixture.h"
#include "workbench/WorkbenchTestAccess.h"

#include "coil/Winding.h"
#include "i18n/Languages.h"
#include "session/BackgroundPool.h"
#include "session/CoilSession.h"
#include "session/FrequencyColumnJob.h"
#include "session/FrequencyTexts.h"
#include "session/ResultFormat.h"
#include "tools/ToolsPanel.h"
#include "uikit/LazyIcon.h"
#include "uikit/ProgramStyle.h"
#include "view/CoilView.h"
#include "workbench/AccuracyTab.h"
#include "workbench/FrequencyTab.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

const QString TITLE_SUFFIX = QStringLiteral(" — HELIVANE " HELIVANE_VERSION);

QSplitter* splitterOf(Workbench& w) {
    return w.findChild<QSplitter*>(QStringLiteral("workspaceSplitter"));
}

// Both panes have stretch 1: a taller window adds (nearly) the same height
// to each pane, so the panes started from the given sizes.
void verifyPanesGrewFrom(const QList<int>& sizes, int hero, int results) {
    QCOMPARE(sizes.size(), 2);
    QVERIFY2(sizes[0] >= hero && sizes[1] >= results,
             qPrintable(QString::number(sizes[0]) + QLatin1Char('/') + QString::number(sizes[1])));
    QVERIFY2(std::abs((sizes[0] - hero) - (sizes[1] - results)) <= 2,
             qPrintable(QString::number(sizes[0]) + QLatin1Char('/') + QString::number(sizes[1])));
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartShowsTheDefaultCoil();
    void frequencyWorkWaitsForTheWindow();
    void summaryAndMetricsOfTheDefaultCoil();
    void summaryShowsTheSelectedWindingAtFrequencyOnceComputed();
    void metricsLineSwitchesToMillihenryAt1000_data();
    void metricsLineSwitchesToMillihenryAt1000();
    void widgetTreeCarriesTheNamesOthersLookUp();
    void inputFieldsHaveTheirRangesAndDefaults();
    void headerButtonsHaveIconsAndCompactOnesNoText();
    void iconsReadOnFirstUseDrawWhatTheirFilesDraw_data();
    void programStyleDrawsTheExtensionButtonsAsFusion();
    void iconsReadOnFirstUseDrawWhatTheirFilesDraw();
    void menusAndShortcuts();
    void typingCommitsOnlyOnEnterButAStepRecalculatesAtOnce();
    void splitterStateIsRestoredAndBadStateIgnored();
    void closeAsksAboutChanges_data();
    void closeAsksAboutChanges();
};

void StartupTest::firstStartShowsTheDefaultCoil() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(w.size(), QSize(1460, 900));
    verifyPanesGrewFrom(splitterOf(w)->sizes(), 355, 335);
    QCOMPARE(w.modified, false);
    QCOMPARE(w.windowTitle(), QStringLiteral("HELIVANE — HELIVANE " HELIVANE_VERSION));
    QCOMPARE(w.resultsTable->rowCount(), 15);
    QCOMPARE(int(w.results.size()), 15);
    QCOMPARE(w.resultsTable->currentRow(), 0);
    QCOMPARE(w.results.back().totalTurns, 345);
    QVERIFY(w.currentFilePath.isEmpty());
    QCOMPARE(w.catalog, coil::defaultWireCatalog());
    QCOMPARE(w.wireCombo->count(), int(w.catalog.size()) + 1);
    QCOMPARE(w.wireCombo->currentIndex(), 0);
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->rowCount(), int(w.catalog.size()));
    QVERIFY(!w.turnsSpin->isEnabled());
    QVERIFY(!w.turnsLabel->isEnabled());
    QVERIFY(!w.adjustedNoteLabel->isVisible());
    for (const char* name : {"export", "print", "pdf"})
        QVERIFY2(f.button(name)->isEnabled(), name);
    QCOMPARE(plainSpaces(w.footerLabel->text()),
             QStringLiteral("Wheeler · low-frequency air-core estimate. Excludes leads, parasitic "
                            "capacitance, AC losses and cores. Select a row to update drawing and "
                            "3D model."));
    QVERIFY(w.drawingView->hasCoil());
    QVERIFY(w.modelView->hasCoil());
    QCOMPARE(w.modelView->row(), w.results.front());
    QVERIFY(!w.modelView->isSingleLayer());
    QCOMPARE(w.tabs->currentIndex(), 0);
    QVERIFY(!w.styleSheet().isEmpty());
}

void StartupTest::summaryAndMetricsOfTheDefaultCoil() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    const QLocale en(QStringLiteral("en_GB"));
    const std::vector<coil::LayerResult> rows = coil::multilayerTable(coil::CoilGeometry{});
    const coil::LayerResult& m = rows.back();
    const coil::LayerResult& s = rows.front();
    const QString expected =
        QStringLiteral(
            "23 turns/layer · 15 layers · 345 total turns\nEstimated maximum: %1 mH · %2 "
            "Ω\n\nSelected: 23 turns · %3 µH · %4 m · %5 Ω · %6 g\n"
            "accurate 9.4959 µH · Wheeler \u22123.3 %\n%7")
            .arg(en.toString(m.inductanceUh / 1000, 'f', 4), en.toString(m.resistanceOhm, 'f', 4),
                 en.toString(s.inductanceUh, 'f', 4), en.toString(s.wireLengthM, 'f', 4),
                 en.toString(s.resistanceOhm, 'f', 4),
                 en.toString(s.wireLengthM * coil::massPerMetre(1.0), 'f', 2),
                 plainSpaces(frequencyLineText(w.session(), LanguageEnglish)));
    QCOMPARE(plainSpaces(w.summaryLabel->text()), expected);
    QVERIFY(s.inductanceUh < 1000);
    QCOMPARE(w.heroMetricsLabel->text(),
             QStringLiteral("L  %1 µH     ·     N  23     ·     %2 m     ·     %3 Ω     ·     "
                            "accurate 9.4959 µH · Wheeler \u22123.3 %\n%4")
                 .arg(en.toString(s.inductanceUh, 'g', 5), en.toString(s.wireLengthM, 'g', 5),
                      en.toString(s.resistanceOhm, 'g', 5),
                      frequencyLineText(w.session(), LanguageEnglish)));

    // Result cells: fixed decimals, right-aligned.
    QCOMPARE(w.resultsTable->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(w.resultsTable->item(14, 1)->text(), QStringLiteral("345"));
    QCOMPARE(w.resultsTable->item(0, 2)->text(), en.toString(s.meanDiameterMm, 'f', 4));
    QCOMPARE(w.resultsTable->item(0, 5)->text(), en.toString(s.resistanceOhm, 'f', 4));
    QCOMPARE(w.resultsTable->item(0, 4)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
}

// Pictures of the window (preview, verification run) are taken right after the
// selected winding is computed: the summary must show it then, not a
// "computing" that a paced redraw would replace later.
void StartupTest::summaryShowsTheSelectedWindingAtFrequencyOnceComputed() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Another row's values arrived just before: the pacer has just redrawn.
    emit w.session().frequencyChanged();
    w.session().finishSelectedFrequency();
    QCoreApplication::processEvents();
    const QString settled = plainSpaces(frequencyLineText(w.session(), LanguageEnglish));
    QVERIFY2(settled.startsWith(QStringLiteral("SRF ")) && settled.contains(QStringLiteral(" at ")),
             qPrintable(settled));
    QVERIFY2(plainSpaces(w.summaryLabel->text()).endsWith(settled),
             qPrintable(w.summaryLabel->text()));
    QVERIFY2(plainSpaces(w.heroMetricsLabel->text()).endsWith(settled),
             qPrintable(w.heroMetricsLabel->text()));
}

void StartupTest::metricsLineSwitchesToMillihenryAt1000_data() {
    QTest::addColumn<double>("microhenry");
    QTest::addColumn<QString>("shown");
    QTest::newRow("below") << 999.99 << QStringLiteral("999.99 µH");
    QTest::newRow("exactly 1000") << 1000.0 << QStringLiteral("1 mH");
    QTest::newRow("above") << 12345.678 << QStringLiteral("12.346 mH");
    QTest::newRow("small") << 0.123456 << QStringLiteral("0.12346 µH");
}

void StartupTest::metricsLineSwitchesToMillihenryAt1000() {
    QFETCH(double, microhenry);
    QFETCH(QString, shown);
    coil::LayerResult row;
    row.totalTurns = 1234;
    row.wireLengthM = 12.5;
    row.resistanceOhm = 0.25;
    row.inductanceUh = microhenry;
    QCOMPARE(
        heroMetricsText(QLocale(QStringLiteral("en_GB")), row),
        QStringLiteral("L  %1     ·     N  1234     ·     12.5 m     ·     0.25 Ω").arg(shown));
    QCOMPARE(heroMetricsText(QLocale(QStringLiteral("de_DE")), row).section(QLatin1Char(' '), 2, 2),
             shown.section(QLatin1Char(' '), 0, 0).replace(QLatin1Char('.'), QLatin1Char(',')));
}

void StartupTest::widgetTreeCarriesTheNamesOthersLookUp() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    for (const char* name : {"header", "settingsCard", "settingsContent", "hero", "resultsCard"})
        QVERIFY2(w.findChild<QWidget*>(QLatin1String(name)), name);
    for (const char* name :
         {"brand", "subtitle", "geometryTitle", "heroTitle", "heroMetrics", "summary", "footer",
          "label_title", "label_mode", "label_wire", "label_notes"})
        QVERIFY2(w.findChild<QLabel*>(QLatin1String(name)), name);
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("brand"))->text(), QStringLiteral("HELIVANE"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("subtitle"))->text(),
             QStringLiteral("HELIVANE workbench  /  " HELIVANE_VERSION));
    QCOMPARE(w.summaryLabel->objectName(), QStringLiteral("summary"));
    QCOMPARE(w.heroMetricsLabel->objectName(), QStringLiteral("heroMetrics"));
    QCOMPARE(w.heroMetricsLabel->alignment(), Qt::AlignCenter);
    QVERIFY(w.summaryLabel->wordWrap());
    QVERIFY(w.footerLabel->wordWrap());
    QVERIFY(WorkbenchTestAccess(w).catalogNoteLabel()->wordWrap());

    auto* card = w.findChild<QWidget*>(QStringLiteral("settingsCard"));
    QCOMPARE(card->minimumWidth(), 305);
    QCOMPARE(card->maximumWidth(), 350);
    // The export button stays under the scroll area, outside the scrolled form.
    QCOMPARE(f.button("export")->parentWidget(), card);
    QVERIFY(card->findChild<QScrollArea*>()->widgetResizable());
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("resultsCard"))->minimumHeight(), 220);

    QSplitter* splitter = splitterOf(w);
    QCOMPARE(splitter->orientation(), Qt::Vertical);
    QVERIFY(!splitter->childrenCollapsible());
    QCOMPARE(splitter->widget(0)->objectName(), QStringLiteral("hero"));
    QCOMPARE(splitter->widget(1)->objectName(), QStringLiteral("resultsCard"));

    QVERIFY(w.modelView->isInteractive());
    QVERIFY(w.modelView->isDark());
    QCOMPARE(w.modelView->minimumHeight(), 210);
    QVERIFY(!w.drawingView->isInteractive());
    QCOMPARE(w.modelView->parentWidget()->objectName(), QStringLiteral("hero"));

    QCOMPARE(w.tabs->count(), 5);
    QVERIFY(w.tabs->documentMode());
    QCOMPARE(w.tabs->widget(0), w.resultsTable);
    QCOMPARE(w.tabs->widget(1), w.drawingView);
    // The Accuracy and Frequency tabs are built when first shown or asked for.
    const WorkbenchTestAccess access(w);
    QCOMPARE(w.tabs->widget(3), static_cast<QWidget*>(access.accuracyPage()));
    QCOMPARE(w.tabs->widget(4), static_cast<QWidget*>(access.frequencyPage()));
    QVERIFY(!access.accuracyPage()->isBuilt() && !access.frequencyPage()->isBuilt());
    QVERIFY(access.accuracyPage()->isAncestorOf(access.accuracyTab()));
    QVERIFY(access.frequencyPage()->isAncestorOf(access.frequencyTab()));
    QVERIFY(w.tabs->widget(2)->isAncestorOf(WorkbenchTestAccess(w).catalogTable()));
    for (const char* name : {"add", "remove", "use"})
        QVERIFY(w.tabs->widget(2)->isAncestorOf(f.button(name)));

    QTableWidget* results = w.resultsTable;
    QCOMPARE(results->columnCount(), 6);
    QCOMPARE(results->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(results->alternatingRowColors());
    QVERIFY(results->verticalHeader()->isHidden());
    QCOMPARE(results->verticalHeader()->defaultSectionSize(), 31);
    QCOMPARE(results->horizontalHeader()->minimumSectionSize(), 95);
    QCOMPARE(results->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    QVERIFY(!results->showGrid());
    QCOMPARE(results->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(results->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(results->horizontalHeaderItem(4)->text(), QStringLiteral("Inductance (µH)"));

    QTableWidget* wires = WorkbenchTestAccess(w).catalogTable();
    QCOMPARE(wires->columnCount(), 5);
    QVERIFY(wires->editTriggers() != QAbstractItemView::NoEditTriggers);
    QVERIFY(!wires->verticalHeader()->isHidden());
    QCOMPARE(wires->verticalHeader()->defaultSectionSize(), 31);
    QVERIFY(!wires->showGrid());
    QCOMPARE(wires->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(wires->horizontalHeaderItem(3)->text(), QStringLiteral("R20 (Ω/m)"));

    // The tools panel is a hidden child outside every layout.
    QVERIFY(w.toolsPanel);
    QCOMPARE(w.toolsPanel->parentWidget(), &w);
    w.show();
    QVERIFY(!w.toolsPanel->isVisible());
}

void StartupTest::inputFieldsHaveTheirRangesAndDefaults() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    const double defaults[5] = {25, 25, 16, 1, 1.06};
    for (int i = 0; i < 5; ++i) {
        QDoubleSpinBox* spin = w.dimensionSpins[i];
        QCOMPARE(spin->objectName(), QStringLiteral("dimension%1").arg(i));
        QCOMPARE(spin->minimum(), 0.001);
        QCOMPARE(spin->maximum(), 10000.0);
        QCOMPARE(spin->decimals(), 4);
        QCOMPARE(spin->value(), defaults[i]);
        QCOMPARE(spin->minimumWidth(), 110);
        QVERIFY(!spin->keyboardTracking());
        QVERIFY(w.dimensionLabels[i]->wordWrap());
    }
    QCOMPARE(w.dimensionLabels[1]->text(), QStringLiteral("Winding length H (mm)"));
    QCOMPARE(w.turnsSpin->minimum(), 1);
    QCOMPARE(w.turnsSpin->maximum(), 1000000);
    QCOMPARE(w.turnsSpin->value(), 20);
    QVERIFY(!w.turnsSpin->keyboardTracking());
    QVERIFY(!w.turnsLabel->wordWrap());
    QCOMPARE(w.titleEdit->text(), QStringLiteral("HELIVANE"));
    QCOMPARE(w.titleEdit->maxLength(), 500);
    QCOMPARE(w.notesEdit->maximumHeight(), 76);
    QVERIFY(w.notesEdit->toPlainText().isEmpty());
    QCOMPARE(w.modeCombo->count(), 2);
    QCOMPARE(w.modeCombo->currentIndex(), 0);
    QCOMPARE(w.modeCombo->itemText(1), QStringLiteral("Air-core single layer"));
    QCOMPARE(w.wireCombo->itemText(0), QStringLiteral("Custom dimensions"));
    QCOMPARE(w.languageCombo->minimumWidth(), 125);
    QStringList items;
    for (int i = 0; i < w.languageCombo->count(); ++i)
        items << w.languageCombo->itemText(i);
    QCOMPARE(items, nativeLanguageNames());
    QCOMPARE(w.languageCombo->currentIndex(), w.languageIndex);

    const coil::ProjectDocument project = w.collectProject();
    QCOMPARE(project.geometry, coil::CoilGeometry{});
    QCOMPARE(project.mode, coil::WindingMode::Multilayer);
    QCOMPARE(project.selectedLayer, 1);
    QCOMPARE(project.title, QStringLiteral("HELIVANE"));
    QCOMPARE(project.wires, coil::defaultWireCatalog());
    QCOMPARE(project.tools, coil::ToolSettings{});
}

void StartupTest::headerButtonsHaveIconsAndCompactOnesNoText() {
    WorkbenchFixture f;
    QWidget* header = f.window().findChild<QWidget*>(QStringLiteral("header"));
    for (const char* name : {"new", "open", "save", "saveAs", "print", "pdf"}) {
        auto* b = header->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(b, name);
        QVERIFY2(!b->icon().isNull(), name);
        QCOMPARE(b->iconSize(), QSize(16, 16));
        QCOMPARE(b->toolTip(), b->accessibleName());
        QVERIFY(!b->toolTip().isEmpty());
    }
    for (const char* name : {"saveAs", "print", "pdf"}) {
        QPushButton* b = f.button(name);
        QCOMPARE(b->property("compact").toBool(), true);
        QCOMPARE(b->minimumWidth(), 38);
        QCOMPARE(b->maximumWidth(), 38);
        QVERIFY2(b->text().isEmpty(), name);
    }
    QCOMPARE(f.button("saveAs")->toolTip(), QStringLiteral("Save as…"));
    QCOMPARE(f.button("open")->text(), QStringLiteral("Open…"));
    QCOMPARE(f.button("export")->text(), QStringLiteral("Export CSV"));
    QVERIFY(f.button("export")->icon().isNull());

    QPushButton* reset = f.button("resetCamera");
    QVERIFY(!reset->icon().isNull());
    QCOMPARE(reset->size(), QSize(34, 30));
    QCOMPARE(reset->minimumSize(), QSize(34, 30));
    QCOMPARE(reset->toolTip(), QStringLiteral("Reset 3D view"));
    QVERIFY(reset->text().isEmpty());
}

void StartupTest::menusAndShortcuts() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    const QList<QAction*> menus = w.menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->menu()->objectName(), QStringLiteral("infoMenu"));
    QCOMPARE(menus[1]->menu()->objectName(), QStringLiteral("toolsMenu"));
    QCOMPARE(menus[0]->menu()->title(), QStringLiteral("Info"));
    QCOMPARE(menus[1]->menu()->title(), QStringLiteral("Calculation tools"));
    const QList<QAction*> info = menus[0]->menu()->actions();
    QCOMPARE(info.size(), 1);
    QCOMPARE(info[0]->objectName(), QStringLiteral("aboutAction"));
    QCOMPARE(info[0]->text(), QStringLiteral("Program information..."));
    QStringList tools;
    for (QAction* a : menus[1]->menu()->actions())
        tools << a->objectName() + QLatin1Char('=') + a->text();
    QCOMPARE(tools, (QStringList{QStringLiteral("inverseTitle=Turns from target inductance..."),
                                 QStringLiteral("lcTitle=LC resonance and tuning range..."),
                                 QStringLiteral("lossTitle=Reactance and DC losses...")}));

    // A tool action opens that tool's window.
    w.show();
    menus[1]->menu()->actions()[1]->trigger();
    QVERIFY(w.toolsPanel->toolWindow(1)->isVisible());
    w.toolsPanel->toolWindow(1)->hide();

    QList<QKeySequence> keys;
    for (QShortcut* s : w.findChildren<QShortcut*>()) {
        // Quit works from the tool windows as well.
        const bool quit = s->key() == QKeySequence(Qt::CTRL | Qt::Key_Q);
        QCOMPARE(s->context(), quit ? Qt::ApplicationShortcut : Qt::WindowShortcut);
        keys << s->key();
    }
    QCOMPARE(keys.size(), 8);
    for (auto standard : {QKeySequence::Save, QKeySequence::Open, QKeySequence::Print,
                          QKeySequence::NextChild, QKeySequence::PreviousChild})
        QVERIFY(keys.contains(QKeySequence(standard)));
    QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_N)));
    QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));

    // Save goes to the current file without a dialog; it is never "save as".
    QTemporaryDir dir;
    w.currentFilePath = dir.filePath(QStringLiteral("short.helivane"));
    w.titleEdit->setText(QStringLiteral("by shortcut"));
    for (QShortcut* s : w.findChildren<QShortcut*>()) {
        if (s->key() == QKeySequence(QKeySequence::Save))
            emit s->activated();
    }
    QCOMPARE(f.fake().count(QStringLiteral("save")), 0);
    QVERIFY(QFile::exists(w.currentFilePath));
    QCOMPARE(w.modified, false);
    for (QShortcut* s : w.findChildren<QShortcut*>()) {
        if (s->key() == QKeySequence(QKeySequence::Open))
            emit s->activated();
    }
    QCOMPARE(f.fake().count(QStringLiteral("open")), 1);
}

void StartupTest::typingCommitsOnlyOnEnterButAStepRecalculatesAtOnce() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QDoubleSpinBox* former = w.dimensionSpins[0];
    const double meanBefore = w.results.front().meanDiameterMm;

    former->setFocus();
    former->selectAll();
    QTest::keyClicks(former, QStringLiteral("30"));
    QCOMPARE(former->value(), 25.0);
    QCOMPARE(w.results.front().meanDiameterMm, meanBefore);
    QCOMPARE(w.modified, false);

    QTest::keyClick(former, Qt::Key_Return);
    QCOMPARE(former->value(), 30.0);
    QCOMPARE(w.modified, true);
    QCOMPARE(w.results.front().meanDiameterMm, meanBefore + 5.0);

    QTest::keyClick(former, Qt::Key_Up);
    QCOMPARE(former->value(), 31.0);
    QCOMPARE(w.results.front().meanDiameterMm, meanBefore + 6.0);

    // The turns field commits the same way (single-layer mode enables it).
    w.modeCombo->setCurrentIndex(1);
    w.turnsSpin->setFocus();
    w.turnsSpin->selectAll();
    QTest::keyClicks(w.turnsSpin, QStringLiteral("12"));
    QCOMPARE(w.results.front().totalTurns, 20);
    QTest::keyClick(w.turnsSpin, Qt::Key_Enter);
    QCOMPARE(w.results.front().totalTurns, 12);
}

void StartupTest::splitterStateIsRestoredAndBadStateIgnored() {
    WorkbenchFixture f;
    {
        QSplitter probe(Qt::Vertical);
        probe.addWidget(new QWidget);
        probe.addWidget(new QWidget);
        probe.setSizes({250, 440});
        QSettings().setValue(QStringLiteral("ui/workspaceSplitter"), probe.saveState());
    }
    f.restart();
    f.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    // The stored panes (hero smaller than results) replace the initial ones.
    const QList<int> restored = splitterOf(f.window())->sizes();
    QVERIFY2(
        restored[0] + 100 < restored[1],
        qPrintable(QString::number(restored[0]) + QLatin1Char('/') + QString::number(restored[1])));

    QSettings().setValue(QStringLiteral("ui/workspaceSplitter"), QByteArray("not a state"));
    f.restart();
    f.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    verifyPanesGrewFrom(splitterOf(f.window())->sizes(), 355, 335);
}

void StartupTest::closeAsksAboutChanges_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("unchanged") << false << int(QMessageBox::Cancel) << true;
    QTest::newRow("changed, cancel") << true << int(QMessageBox::Cancel) << false;
    QTest::newRow("changed, discard") << true << int(QMessageBox::Discard) << true;
    QTest::newRow("changed, save cancelled") << true << int(QMessageBox::Save) << false;
}

void StartupTest::closeAsksAboutChanges() {
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    if (changed)
        w.titleEdit->setText(QStringLiteral("changed"));
    f.fake().questionAnswers = {QMessageBox::StandardButton(answer)};

    QCOMPARE(w.close(), closes);
    QCOMPARE(w.isVisible(), !closes);
    QCOMPARE(f.fake().count(QStringLiteral("question")), changed ? 1 : 0);
    QCOMPARE(QSettings().contains(QStringLiteral("ui/workspaceSplitter")), closes);
    if (closes) {
        QCOMPARE(QSettings().value(QStringLiteral("ui/workspaceSplitter")).toByteArray(),
                 splitterOf(w)->saveState());
    }
}

void StartupTest::iconsReadOnFirstUseDrawWhatTheirFilesDraw_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::newRow("outline icon on a button") << QStringLiteral(":/ui/save.svg") << 16;
    QTest::newRow("outline icon, larger") << QStringLiteral(":/ui/reset.svg") << 24;
    QTest::newRow("application icon") << QStringLiteral(":/icons/helivane.png") << 48;
    QTest::newRow("missing file") << QStringLiteral(":/ui/none.svg") << 16;
}

void StartupTest::iconsReadOnFirstUseDrawWhatTheirFilesDraw() {
    QFETCH(QString, path);
    QFETCH(int, size);
    const QIcon direct(path);
    const QIcon lazy = lazyIcon(path);
    QCOMPARE(lazy.isNull(), direct.isNull());
    for (qreal ratio : {1.0, 2.0}) {
        const QPixmap expected = direct.pixmap(QSize(size, size), ratio);
        const QPixmap actual = lazy.pixmap(QSize(size, size), ratio);
        QCOMPARE(actual.size(), expected.size());
        QCOMPARE(actual.devicePixelRatio(), expected.devicePixelRatio());
        QCOMPARE(actual.toImage(), expected.toImage());
    }
    if (direct.isNull())
        return;
    // The header label: same size at once, the picture when first painted.
    LazyIconLabel label(path, QSize(size, size));
    QCOMPARE(label.sizeHint(), QSize(size, size));
    label.grab();
    QCOMPARE(label.pixmap().toImage(), direct.pixmap(QSize(size, size)).toImage());
}

// The program's style reads the extension buttons' icons late, and draws
// them, and a menu bar too narrow for its menus, exactly as Fusion does.
void StartupTest::programStyleDrawsTheExtensionButtonsAsFusion() {
    ProgramStyle program;
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_TitleBarCloseButton}) {
        const QIcon late = program.standardIcon(icon);
        const QIcon direct = fusion->standardIcon(icon);
        QCOMPARE(late.isNull(), direct.isNull());
        QCOMPARE(late.availableSizes(), direct.availableSizes());
        for (int size : {8, 12, 16, 32}) {
            for (qreal ratio : {1.0, 2.0})
                QCOMPARE(late.pixmap(QSize(size, size), ratio).toImage(),
                         direct.pixmap(QSize(size, size), ratio).toImage());
        }
    }
    // The menu bar takes its extension button's icon from the application's
    // style as it is made; the tests' own style is Fusion again afterwards.
    const auto narrowMenuBar = [](QStyle* style) {
        QApplication::setStyle(style);
        QMainWindow window;
        for (int i = 0; i < 8; ++i)
            window.menuBar()
                ->addMenu(QStringLiteral("Menu %1").arg(i))
                ->addAction(QStringLiteral("x"));
        window.resize(160, 80);
        window.show();
        const auto* extension =
            window.menuBar()->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        return std::make_pair(extension && extension->isVisible(), window.grab().toImage());
    };
    const auto late = narrowMenuBar(new ProgramStyle);
    const auto direct = narrowMenuBar(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(late.first && direct.first);
    QCOMPARE(late.second, direct.second);
}

// The frequency column goes to the pool once the window is up, not while it
// is built: until then its rows wait, shown as being computed.
void StartupTest::frequencyWorkWaitsForTheWindow() {
    frequencyPool().waitForDone(); // rows an earlier window left running
    WorkbenchFixture f;
    Workbench& w = f.window();
    QCOMPARE(frequencyPool().activeThreadCount(), 0);
    QVERIFY(w.session().frequencyColumn().running());
    QCOMPARE(w.session().frequencyColumn().computedCount(), 0);
    QTRY_VERIFY(w.session().frequencyColumn().computedCount() > 0);
}

std::unique_ptr<QObject> makeStartupTest() {
    return std::make_unique<StartupTest>();
}

#include "StartupTest.moc"
