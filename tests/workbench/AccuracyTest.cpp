// The accurate inductance in the window: the Accuracy tab, the summary, the metrics
// line and the turns tool, and the background column of a large table.
#include "TestClasses.h"
#include "WorkbenchFixture.h"

#include "coil/AccurateInductance.h"
#include "tools/ToolsPanel.h"
#include "workbench/AccuracyTab.h"
#include "workbench/AccurateColumnJob.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

constexpr int RADIAL = 2;

bool close(double a, double b) {
    return std::fabs(a / b - 1) <= 1e-12;
}

} // namespace

class AccuracyTest : public QObject {
    Q_OBJECT
private slots:
    void defaultCoilEverywhere();
    void singleLayerCurveOverTheTurns();
    void largeTableFillsInTheBackgroundAndNeverShowsAnEarlierGeometry();
};

void AccuracyTest::defaultCoilEverywhere() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    const std::vector<double> column = coil::accurateMultilayerColumn(coil::CoilGeometry{});
    const std::vector<AccuracyPoint>& points = w.accuracyTab->points();
    QCOMPARE(points.size(), column.size());
    for (std::size_t k = 0; k < column.size(); ++k) {
        QCOMPARE(points[k].layers, int(k + 1));
        QVERIFY(points[k].accurateUh && close(*points[k].accurateUh, column[k]));
        QCOMPARE(points[k].wheelerUh, w.results[k].inductanceUh);
    }
    QVERIFY(plainSpaces(w.summaryLabel->text())
                .endsWith(QStringLiteral("\naccurate 9.4959 µH · Wheeler −3.3 %")));

    // Another row: the summary, the metrics line and the tool follow.
    w.resultsTable->setCurrentCell(2, 0);
    QVERIFY2(plainSpaces(w.summaryLabel->text())
                 .contains(QStringLiteral("accurate 90.3156 µH · Wheeler −1.8 %")),
             qPrintable(plainSpaces(w.summaryLabel->text())));
    QVERIFY(
        w.heroMetricsLabel->text().endsWith(QStringLiteral("accurate 90.316 µH · Wheeler −1.8 %")));
    auto* inverse = w.toolsPanel->findChild<QLabel*>(QStringLiteral("inverseResult"));
    QVERIFY(inverse);
    const coil::InverseResult found =
        coil::turnsForTarget(coil::CoilGeometry{}, coil::WindingMode::Multilayer,
                             w.toolsPanel->toolSettings().targetMicrohenry);
    const double accurate = column[std::size_t(found.layers - 1)];
    const QString expected = QStringLiteral("Accurate L %1 µH")
                                 .arg(QLocale(QStringLiteral("en_GB")).toString(accurate, 'g', 6));
    QVERIFY2(inverse->text().contains(expected), qPrintable(inverse->text() + " / " + expected));
}

void AccuracyTest::singleLayerCurveOverTheTurns() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.modeCombo->setCurrentIndex(1);
    const std::vector<AccuracyPoint>& points = w.accuracyTab->points();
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
    AccurateColumnJob* job = w.accuracyTab->columnJob();
    QVERIFY(job->running());
    QCOMPARE(w.results.size(), std::size_t(10000));
    QVERIFY(
        !w.accuracyTab->findChild<QProgressBar*>(QStringLiteral("accuracyProgress"))->isHidden());
    QVERIFY(
        plainSpaces(w.summaryLabel->text()).endsWith(QStringLiteral("accurate value: computing…")));

    // The next edit abandons that column: only the new geometry's values arrive.
    w.dimensionSpins[RADIAL]->setValue(300.0);
    coil::CoilGeometry g = w.collectProject().geometry;
    QCOMPARE(job->rowCount(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(job->complete(), 60000);
    const std::vector<double> expected = coil::accurateMultilayerColumn(g, 4);
    for (int row : {0, 1499, 2999})
        QVERIFY(close(*job->valueUh(row), expected[std::size_t(row)]));
    QVERIFY(
        w.accuracyTab->findChild<QProgressBar*>(QStringLiteral("accuracyProgress"))->isHidden());
    QVERIFY(plainSpaces(w.summaryLabel->text()).contains(QStringLiteral("accurate ")));
    QVERIFY(!plainSpaces(w.summaryLabel->text()).contains(QStringLiteral("computing")));
}

std::unique_ptr<QObject> makeAccuracyTest() {
    return std::make_unique<AccuracyTest>();
}

#include "AccuracyTest.moc"
