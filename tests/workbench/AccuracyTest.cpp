// The accurate inductance in the window: the Accuracy tab, the summary, the metrics
// line and the turns tool, and the background column of a large table.
#include "TestClasses.h"
#include "WorkbenchFixture.h"
#include "workbench/WorkbenchTestAccess.h"

#include "coil/AccurateInductance.h"
#include "i18n/Languages.h"
#include "i18n/TextTables.h"
#include "session/AccurateColumnJob.h"
#include "tools/ToolsPanel.h"
#include "workbench/AccuracyTab.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPalette>
#include <QProgressBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtTest>

namespace {

constexpr int RADIAL = 2;

// The texts the chart's scene shows, lines joined by spaces.
QStringList shownTexts(const QGraphicsScene& scene) {
    QStringList texts;
    for (QGraphicsItem* item : scene.items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            texts << text->toPlainText()
                         .replace(QChar(0x2029), QLatin1Char(' '))
                         .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texts;
}

bool close(double a, double b) {
    return std::fabs(a / b - 1) <= 1e-12;
}

// The window shown at the given size and language with the Accuracy tab in front.
Workbench& onAccuracyTab(WorkbenchFixture& f, int language, QSize size) {
    Workbench& w = f.window();
    w.resize(size);
    w.show();
    w.languageCombo->setCurrentIndex(language);
    w.tabs->setCurrentWidget(WorkbenchTestAccess(w).accuracyPage());
    return w;
}

} // namespace

class AccuracyTest : public QObject {
    Q_OBJECT
private slots:
    void defaultCoilEverywhere();
    void singleLayerCurveOverTheTurns();
    void largeTableFillsInTheBackgroundAndNeverShowsAnEarlierGeometry();
    void hiddenChartCatchesUpWhenShown();
    void axisTitlesWholeAndMarkerInsideThePlot_data();
    void axisTitlesWholeAndMarkerInsideThePlot();
    void tableBesideTheChartShowsEveryColumn_data();
    void tableBesideTheChartShowsEveryColumn();
    void curvesApartInGreyMarkerAsTheSelectedRow();
    void everyChartTextWholeInItsBox_data();
    void everyChartTextWholeInItsBox();
};

void AccuracyTest::axisTitlesWholeAndMarkerInsideThePlot_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("report");
    const QStringList names = nativeLanguageNames();
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        const QByteArray name = names[i].toUtf8();
        QTest::newRow(name + " 1280x800") << i << QSize(1280, 800) << false;
        QTest::newRow(name + " 1460x900") << i << QSize(1460, 900) << false;
        QTest::newRow(name + " report") << i << QSize(1460, 900) << true;
    }
}

void AccuracyTest::axisTitlesWholeAndMarkerInsideThePlot() {
    QFETCH(int, language);
    QFETCH(QSize, window);
    QFETCH(bool, report);
    WorkbenchFixture f;
    Workbench& w = onAccuracyTab(f, language, window);
    w.resultsTable->setCurrentCell(0, 0); // the marker at the first layer
    auto* view = WorkbenchTestAccess(w).accuracyTab()->findChild<QChartView*>();
    QVERIFY(view);
    QChart* chart = view->chart();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    if (report)
        WorkbenchTestAccess(w).accuracyTab()->layOutChart(
            QSizeF(REPORT_CHART_WIDTH, REPORT_CHART_HEIGHT));

    const QStringList shown = shownTexts(*chart->scene());
    for (const QString& title : {workbenchText(7, language), workbenchText(11, language),
                                 uiText("deviationColumn", language)})
        QVERIFY2(shown.contains(title), qPrintable(title + QStringLiteral(" not in: ") +
                                                   shown.join(QStringLiteral(" | "))));

    QScatterSeries* marker = nullptr;
    for (QAbstractSeries* series : chart->series())
        if (auto* scatter = qobject_cast<QScatterSeries*>(series))
            marker = scatter;
    QVERIFY(marker && marker->count() == 1);
    const QPointF centre = chart->mapToPosition(marker->at(0), marker);
    const double half = marker->markerSize() / 2;
    const QRectF plot = chart->plotArea();
    QVERIFY2(plot.adjusted(half, half, -half, -half).contains(centre),
             qPrintable(QStringLiteral("marker at %1,%2 in %3,%4 %5x%6")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(plot.x())
                            .arg(plot.y())
                            .arg(plot.width())
                            .arg(plot.height())));
}

void AccuracyTest::tableBesideTheChartShowsEveryColumn_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("window");
    const QStringList names = nativeLanguageNames();
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        const QByteArray name = names[i].toUtf8();
        QTest::newRow(name + " 1280x800") << i << QSize(1280, 800);
        QTest::newRow(name + " 1460x900") << i << QSize(1460, 900);
    }
}

// No column of the table may hide behind its scroll bar, the deviation least of all.
void AccuracyTest::tableBesideTheChartShowsEveryColumn() {
    QFETCH(int, language);
    QFETCH(QSize, window);
    WorkbenchFixture f;
    Workbench& w = onAccuracyTab(f, language, window);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    auto* table = WorkbenchTestAccess(w).accuracyTab()->findChild<QTableView*>();
    QVERIFY(table);
    QHeaderView* header = table->horizontalHeader();
    const int last = header->count() - 1;
    QVERIFY2(header->sectionViewportPosition(last) + header->sectionSize(last) <=
                 table->viewport()->width(),
             qPrintable(QStringLiteral("columns end at %1, view %2 wide")
                            .arg(header->sectionViewportPosition(last) + header->sectionSize(last))
                            .arg(table->viewport()->width())));
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
}

// The two inductance curves overlap almost everywhere: in grey print they
// must still differ clearly, in lightness and in dashes.
void AccuracyTest::curvesApartInGreyMarkerAsTheSelectedRow() {
    WorkbenchFixture f;
    Workbench& w = onAccuracyTab(f, LanguageEnglish, QSize(1280, 800));
    QApplication::processEvents();
    QChart* chart = WorkbenchTestAccess(w).accuracyTab()->findChild<QChartView*>()->chart();
    QMap<QString, QXYSeries*> byName;
    for (QAbstractSeries* series : chart->series())
        byName.insert(series->name(), qobject_cast<QXYSeries*>(series));
    QXYSeries* wheeler = byName.value(uiText("wheelerColumn", LanguageEnglish));
    QXYSeries* accurate = byName.value(uiText("accurateColumn", LanguageEnglish));
    QXYSeries* deviation = byName.value(uiText("deviationColumn", LanguageEnglish));
    auto* marker =
        qobject_cast<QScatterSeries*>(byName.value(uiText("accuracySelected", LanguageEnglish)));
    QVERIFY(wheeler && accurate && deviation && marker);

    const auto grey = [](const QXYSeries* series) { return qGray(series->pen().color().rgb()); };
    const auto apart = [&](const QXYSeries* a, const QXYSeries* b, int margin) {
        QVERIFY2(std::abs(grey(a) - grey(b)) >= margin, qPrintable(QStringLiteral("%1 %2 / %3 %4")
                                                                       .arg(a->name())
                                                                       .arg(grey(a))
                                                                       .arg(b->name())
                                                                       .arg(grey(b))));
    };
    apart(wheeler, accurate, 60);
    apart(deviation, accurate, 30);
    apart(deviation, wheeler, 30);
    QVERIFY(std::abs(wheeler->pen().color().hueF() - accurate->pen().color().hueF()) >= 0.1);
    // One of the two dashed, and the lower one the wider, so both show where they meet.
    QVERIFY((wheeler->pen().style() == Qt::SolidLine) !=
            (accurate->pen().style() == Qt::SolidLine));
    QVERIFY(wheeler->pen().widthF() > accurate->pen().widthF());
    QVERIFY(chart->series().indexOf(wheeler) < chart->series().indexOf(accurate));

    // The selected winding in the colours of the results table's selected row.
    const QPalette table = w.resultsTable->palette();
    QCOMPARE(marker->color(), table.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(marker->pen().color(), table.color(QPalette::Active, QPalette::HighlightedText));
    // And the tab's own table selects its rows in them too.
    const QPalette own = WorkbenchTestAccess(w).accuracyTab()->findChild<QTableView*>()->palette();
    QCOMPARE(own.color(QPalette::Active, QPalette::Highlight), marker->color());
}

void AccuracyTest::everyChartTextWholeInItsBox_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<double>("radial");
    QTest::addColumn<double>("insulated");
    QTest::addColumn<bool>("report");
    const QStringList names = nativeLanguageNames();
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        const QByteArray name = names[i].toUtf8();
        QTest::newRow(name + " default coil") << i << 16.0 << 1.06 << false;
        // 10,000 layers: five-digit labels along the bottom.
        QTest::newRow(name + " 10000 layers") << i << 10000.0 << 1.0 << false;
        QTest::newRow(name + " report") << i << 16.0 << 1.06 << true;
    }
}

// At the smallest window (1280 x 800) and in the report: every text of the
// chart whole (no number or name cut short), at a readable size, inside the
// chart and clear of every other text.
void AccuracyTest::everyChartTextWholeInItsBox() {
    QFETCH(int, language);
    QFETCH(double, radial);
    QFETCH(double, insulated);
    QFETCH(bool, report);
    WorkbenchFixture f;
    Workbench& w = onAccuracyTab(f, language, QSize(1280, 800));
    w.dimensionSpins[4]->setValue(insulated);
    w.dimensionSpins[3]->setValue(1.0);
    w.dimensionSpins[RADIAL]->setValue(radial);
    WorkbenchTestAccess(w).accuracyTab()->finishNow();
    auto* view = WorkbenchTestAccess(w).accuracyTab()->findChild<QChartView*>();
    QChart* chart = view->chart();
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    if (report)
        WorkbenchTestAccess(w).accuracyTab()->layOutChart(
            QSizeF(REPORT_CHART_WIDTH, REPORT_CHART_HEIGHT));
    // HELIVANE_KEEP_SHOTS=folder keeps pictures of the window, to look at them.
    const QString shots = qEnvironmentVariable("HELIVANE_KEEP_SHOTS");
    if (!shots.isEmpty() && !report)
        w.grab().save(
            QStringLiteral("%1/accuracy-%2-%3.png").arg(shots, languageCode(language)).arg(radial));

    const QRectF chartBox = chart->sceneBoundingRect();
    if (!report)
        QVERIFY(view->mapToScene(view->viewport()->rect()).boundingRect().contains(chartBox));
    QList<QGraphicsTextItem*> texts;
    for (QGraphicsItem* item : chart->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text && text->isVisible() && !text->toPlainText().trimmed().isEmpty())
            texts << text;
    }
    QStringList shown;
    for (QGraphicsTextItem* text : texts) {
        const QString plain = text->toPlainText().replace(QChar(0x2029), QLatin1Char(' '));
        shown << plain;
        const QString where = QStringLiteral("\"%1\" at %2,%3 %4x%5")
                                  .arg(plain)
                                  .arg(text->sceneBoundingRect().x())
                                  .arg(text->sceneBoundingRect().y())
                                  .arg(text->sceneBoundingRect().width())
                                  .arg(text->sceneBoundingRect().height());
        QVERIFY2(!plain.contains(QChar(0x2026)) && !plain.contains(QStringLiteral("...")),
                 qPrintable(where));
        QVERIFY2(text->document()->idealWidth() <= text->boundingRect().width() + 0.5,
                 qPrintable(where));
        QVERIFY2(chartBox.adjusted(-0.5, -0.5, 0.5, 0.5).contains(text->sceneBoundingRect()),
                 qPrintable(where));
        QVERIFY2(QFontInfo(text->font()).pointSizeF() >= 7.0,
                 qPrintable(where +
                            QStringLiteral(" in %1 pt").arg(QFontInfo(text->font()).pointSizeF())));
        // The ink of the text, without the margins of its document.
        const double margin = text->document()->documentMargin();
        const QRectF ink = text->sceneBoundingRect().adjusted(margin, margin, -margin, -margin);
        for (QGraphicsTextItem* other : texts) {
            if (other == text)
                continue;
            const double m = other->document()->documentMargin();
            const QRectF otherInk = other->sceneBoundingRect().adjusted(m, m, -m, -m);
            QVERIFY2(
                !ink.intersects(otherInk),
                qPrintable(where + QStringLiteral(" overlaps \"%1\"").arg(other->toPlainText())));
        }
    }
    for (const QString& whole :
         {uiText("wheelerColumn", language), uiText("accurateColumn", language),
          uiText("deviationColumn", language), uiText("accuracySelected", language),
          workbenchText(11, language), workbenchText(7, language)})
        QVERIFY2(shown.count(whole) >= 1, qPrintable(whole + QStringLiteral(" not in: ") +
                                                     shown.join(QStringLiteral(" | "))));
    // The inductance axis reaches its top decade, written out whole.
    QLogValueAxis* inductance = nullptr;
    for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
        if (auto* log = qobject_cast<QLogValueAxis*>(axis))
            inductance = log;
    QVERIFY(inductance);
    const double top = inductance->max();
    QVERIFY2(shown.contains(QString::number(top, 'f', 0)) || top > 1e6,
             qPrintable(QString::number(top) + QStringLiteral(" not in: ") +
                        shown.join(QStringLiteral(" | "))));
}

void AccuracyTest::defaultCoilEverywhere() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    const std::vector<double> column = coil::accurateMultilayerColumn(coil::CoilGeometry{});
    const std::vector<AccuracyPoint>& points = WorkbenchTestAccess(w).accuracyTab()->points();
    QCOMPARE(points.size(), column.size());
    for (std::size_t k = 0; k < column.size(); ++k) {
        QCOMPARE(points[k].layers, int(k + 1));
        QVERIFY(points[k].accurateUh && close(*points[k].accurateUh, column[k]));
        QCOMPARE(points[k].wheelerUh, w.results[k].inductanceUh);
    }
    QVERIFY(plainSpaces(w.summaryLabel->text())
                .contains(QStringLiteral("\naccurate 9.4959 µH · Wheeler −3.3 %\n")));

    // Another row: the summary, the metrics line and the tool follow.
    w.resultsTable->setCurrentCell(2, 0);
    QVERIFY2(plainSpaces(w.summaryLabel->text())
                 .contains(QStringLiteral("accurate 90.3156 µH · Wheeler −1.8 %")),
             qPrintable(plainSpaces(w.summaryLabel->text())));
    QVERIFY(w.heroMetricsLabel->text().contains(
        QStringLiteral("accurate 90.316 µH · Wheeler −1.8 %\n")));
    auto* inverse =
        WorkbenchTestAccess(w).builtTools()->findChild<QLabel*>(QStringLiteral("inverseResult"));
    QVERIFY(inverse);
    const coil::InverseResult found =
        coil::turnsForTarget(coil::CoilGeometry{}, coil::WindingMode::Multilayer,
                             w.toolsPanel->toolSettings().targetMicrohenry);
    const double accurate = column[std::size_t(found.layers - 1)];
    const QString expected = QStringLiteral("Accurate L %1 µH")
                                 .arg(QLocale(QStringLiteral("en_GB")).toString(accurate, 'g', 6));
    QVERIFY2(plainSpaces(inverse->text()).contains(expected),
             qPrintable(inverse->text() + " / " + expected));
}

void AccuracyTest::singleLayerCurveOverTheTurns() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.modeCombo->setCurrentIndex(1);
    const std::vector<AccuracyPoint>& points = WorkbenchTestAccess(w).accuracyTab()->points();
    QCOMPARE(points.size(), std::size_t(23)); // every turn count up to the capacity
    const double accurate = coil::accurateSingleLayerUh(coil::CoilGeometry{}, 20);
    QVERIFY(close(*points[19].accurateUh, accurate));
    QCOMPARE(points[19].turns, 20);
    QVERIFY(plainSpaces(w.summaryLabel->text())
                .contains(QStringLiteral("accurate %1 µH").arg(QString::number(accurate, 'f', 4))));
}

void AccuracyTest::largeTableFillsInTheBackgroundAndNeverShowsAnEarlierGeometry() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    // 10,000 layers of 1000 turns: far too much for one edit.
    for (int i : {1, 3, 4})
        w.dimensionSpins[i]->setValue(i == 1 ? 100.0 : 0.1);
    w.dimensionSpins[RADIAL]->setValue(1000.0);
    const AccurateColumnJob* job = WorkbenchTestAccess(w).accuracyTab()->columnJob();
    QVERIFY(job->running());
    QCOMPARE(w.results.size(), std::size_t(10000));
    QVERIFY(!WorkbenchTestAccess(w)
                 .accuracyTab()
                 ->findChild<QProgressBar*>(QStringLiteral("accuracyProgress"))
                 ->isHidden());
    QVERIFY(plainSpaces(w.summaryLabel->text())
                .contains(QStringLiteral("accurate value: computing…\n")));

    // The next edit abandons that column: only the new geometry's values arrive.
    w.dimensionSpins[RADIAL]->setValue(300.0);
    coil::CoilGeometry g = w.collectProject().geometry;
    QCOMPARE(job->rowCount(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(job->complete(), 60000);
    const std::vector<double> expected = coil::accurateMultilayerColumn(g, 4);
    for (int row : {0, 1499, 2999})
        QVERIFY(close(*job->valueUh(row), expected[std::size_t(row)]));
    QVERIFY(WorkbenchTestAccess(w)
                .accuracyTab()
                ->findChild<QProgressBar*>(QStringLiteral("accuracyProgress"))
                ->isHidden());
    QVERIFY(plainSpaces(w.summaryLabel->text()).contains(QStringLiteral("accurate ")));
    QVERIFY(
        !plainSpaces(w.summaryLabel->text()).contains(QStringLiteral("accurate value: computing")));
    // The turns tool, evaluated once the column is whole, gives the accurate value too.
    auto* inverse =
        WorkbenchTestAccess(w).builtTools()->findChild<QLabel*>(QStringLiteral("inverseResult"));
    QVERIFY(inverse);
    QVERIFY2(plainSpaces(inverse->text()).contains(QStringLiteral("Accurate L ")),
             qPrintable(inverse->text()));
}

// The chart of a hidden tab is not rebuilt for every edit: it is brought up to
// date when the tab is shown, before it is painted.
void AccuracyTest::hiddenChartCatchesUpWhenShown() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    w.tabs->setCurrentIndex(0);
    QChart* chart = WorkbenchTestAccess(w).accuracyTab()->findChild<QChartView*>()->chart();
    const auto wheelerCount = [&] {
        for (QAbstractSeries* series : chart->series())
            if (series->name() == uiText("wheelerColumn", LanguageEnglish))
                return qobject_cast<QXYSeries*>(series)->count();
        return -1;
    };
    const int before = wheelerCount();
    w.dimensionSpins[RADIAL]->setValue(8.0);
    const int rows = int(w.results.size());
    QVERIFY(rows > 0 && rows != before);
    QVERIFY(WorkbenchTestAccess(w).accuracyTab()->chartOwed());
    QCOMPARE(wheelerCount(), before);

    w.tabs->setCurrentWidget(WorkbenchTestAccess(w).accuracyPage());
    QVERIFY(!WorkbenchTestAccess(w).accuracyTab()->chartOwed());
    QCOMPARE(wheelerCount(), rows);
    // Shown, an edit redraws it at once.
    w.dimensionSpins[RADIAL]->setValue(16.0);
    QVERIFY(!WorkbenchTestAccess(w).accuracyTab()->chartOwed());
    QCOMPARE(wheelerCount(), int(w.results.size()));
}

std::unique_ptr<QObject> makeAccuracyTest() {
    return std::make_unique<AccuracyTest>();
}

#include "AccuracyTest.moc"
