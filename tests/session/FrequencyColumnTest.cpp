// The windings at the analysis frequency: the column filled off the GUI thread in
// its order, abandoned on a change, and the texts that never show a Q past the
// self-resonance or a number for a refused row.
#include "coil/Winding.h"
#include "i18n/Languages.h"
#include "i18n/TextTables.h"
#include "session/BackgroundPool.h"
#include "session/CoilSession.h"
#include "session/FrequencyColumnJob.h"
#include "session/FrequencyRow.h"
#include "session/FrequencySweepJob.h"
#include "session/FrequencyTexts.h"

#include <QRegularExpression>
#include <QTest>
#include <QThreadPool>

namespace {

std::vector<FrequencyWinding> multilayerRows(const coil::CoilGeometry& g) {
    std::vector<FrequencyWinding> rows;
    for (const coil::LayerResult& r : coil::multilayerTable(g))
        rows.push_back({g, false, r.layers});
    return rows;
}

// Waits until the job has every row; false when it takes too long.
bool waitForColumn(const FrequencyColumnJob& job) {
    return QTest::qWaitFor([&] { return !job.running(); }, 120000);
}

} // namespace

class FrequencyColumnTest : public QObject {
    Q_OBJECT
private slots:
    void selectedRowFirstThenTheRowsInViewThenTheRest();
    void anEditAbandonsTheRunningRows();
    void aNewFrequencyKeepsTheSelfResonances();
    void pastTheSelfResonanceThereIsNoQ();
    void qualityShowsThreeSignificantDigits_data();
    void qualityShowsThreeSignificantDigits();
    void aRefusedRowSaysWhyAndShowsNoNumber();
    void theSweepFollowsTheSelectedRow();
};

void FrequencyColumnTest::selectedRowFirstThenTheRowsInViewThenTheRest() {
    // One thread: the rows then arrive in the order they were handed out.
    QThreadPool& pool = frequencyPool();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    FrequencyColumnJob job;
    std::vector<int> arrived;
    job.changed = [&] {
        for (int r = 0; r < job.rowCount(); ++r)
            if (job.row(r) && std::find(arrived.begin(), arrived.end(), r) == arrived.end())
                arrived.push_back(r);
    };
    job.setPriority(10, 3, 5);
    job.start(multilayerRows(coil::CoilGeometry{}), 1e6);
    QVERIFY(waitForColumn(job));
    pool.setMaxThreadCount(threads);
    QCOMPARE(int(arrived.size()), 15);
    QCOMPARE(std::vector<int>(arrived.begin(), arrived.begin() + 5),
             (std::vector<int>{10, 3, 4, 5, 0}));
    QCOMPARE(job.computedCount(), 15);
}

void FrequencyColumnTest::anEditAbandonsTheRunningRows() {
    FrequencyColumnJob job;
    coil::CoilGeometry first;
    coil::CoilGeometry second;
    second.radialMm = 6.0;
    job.start(multilayerRows(first), 1e6);
    job.start(multilayerRows(second), 1e6);
    QVERIFY(waitForColumn(job));
    const std::vector<FrequencyWinding> rows = multilayerRows(second);
    QCOMPARE(job.rowCount(), int(rows.size()));
    for (int r = 0; r < job.rowCount(); ++r) {
        const FrequencyRow expected = computeFrequencyRow(rows[std::size_t(r)], 1e6, {});
        QVERIFY(job.row(r));
        QCOMPARE(job.row(r)->resonance->groundedHz, expected.resonance->groundedHz);
        QCOMPARE(job.row(r)->atFrequency->resistanceOhm, expected.atFrequency->resistanceOhm);
    }
}

void FrequencyColumnTest::aNewFrequencyKeepsTheSelfResonances() {
    FrequencyColumnJob job;
    const std::vector<FrequencyWinding> rows = multilayerRows(coil::CoilGeometry{});
    job.start(rows, 1e6);
    job.finishNow();
    const coil::SelfResonance before = *job.row(2)->resonance;
    const double resistanceBefore = job.row(2)->atFrequency->resistanceOhm;
    job.start(rows, 3e6);
    // Values at the earlier frequency never show under the new one.
    QVERIFY(!job.row(2) || job.row(2)->atFrequency->hz == 3e6);
    QVERIFY(waitForColumn(job));
    QCOMPARE(job.row(2)->resonance->groundedHz, before.groundedHz);
    QCOMPARE(job.row(2)->atFrequency->hz, 3e6);
    QVERIFY(job.row(2)->atFrequency->resistanceOhm > resistanceBefore);
}

void FrequencyColumnTest::qualityShowsThreeSignificantDigits_data() {
    QTest::addColumn<double>("q");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("hundreds") << 152.4 << int(LanguageEnglish) << QStringLiteral("152");
    QTest::newRow("tens") << 85.94 << int(LanguageEnglish) << QStringLiteral("85.9");
    QTest::newRow("units") << 3.14159 << int(LanguageEnglish) << QStringLiteral("3.14");
    // At a few hertz a coil's Q is far below 1: never a bare "0.00".
    QTest::newRow("below one") << 0.00144 << int(LanguageEnglish) << QStringLiteral("0.00144");
    QTest::newRow("German") << 0.0123 << int(LanguageGerman) << QStringLiteral("0,0123");
}

void FrequencyColumnTest::qualityShowsThreeSignificantDigits() {
    QFETCH(double, q);
    QFETCH(int, language);
    QFETCH(QString, text);
    QCOMPARE(qualityText(q, language), text);
}

void FrequencyColumnTest::pastTheSelfResonanceThereIsNoQ() {
    CoilSession session;
    coil::ProjectDocument project;
    project.wires.clear();
    session.applyProject(project);
    session.selectRow(5);
    session.finishFrequency();
    const FrequencyRow* row = session.frequencyRow(5);
    QVERIFY(row && row->resonance && row->atFrequency);
    const double srf = row->resonance->groundedHz;

    // Below it: the value with its frequency.
    QVERIFY(srf > 1e6);
    const QString below = frequencyLineText(session, LanguageEnglish);
    QVERIFY2(
        QRegularExpression(QStringLiteral("^SRF [0-9.]+\\x{00A0}MHz · Q [0-9.]+ at 1\\x{00A0}MHz$"))
            .match(below)
            .hasMatch(),
        qPrintable(below));
    QCOMPARE(frequencyCellText(session, 5, 6, LanguageEnglish),
             qualityText(row->atFrequency->q, LanguageEnglish));

    // At and above it: the coil is past its self-resonance, no Q.
    for (const double hz : {srf, 2.0 * srf}) {
        project.analysisFrequencyHz = hz;
        project.selectedLayer = 6;
        session.setDocument(project);
        session.refreshFrequency();
        session.finishFrequency();
        for (int language = 0; language < LANGUAGE_COUNT; ++language) {
            QCOMPARE(frequencyCellText(session, 5, 6, language), uiText("pastResonance", language));
            const QString line = frequencyLineText(session, language);
            QVERIFY2(!line.contains(QStringLiteral("Q ")), qPrintable(line));
            QVERIFY(
                line.startsWith(uiText("frequencyPast", language).section(QLatin1Char('%'), 0, 0)));
        }
    }
}

void FrequencyColumnTest::aRefusedRowSaysWhyAndShowsNoNumber() {
    CoilSession session;
    coil::ProjectDocument project;
    project.mode = coil::WindingMode::SingleLayer;
    project.turns = 1;
    session.applyProject(project);
    session.finishFrequency();
    const FrequencyRow* row = session.frequencyRow(0);
    QVERIFY(row && !row->resonance);
    QCOMPARE(row->resonanceRefused, QStringLiteral("self-resonance needs at least two turns"));
    for (int language = 0; language < LANGUAGE_COUNT; ++language) {
        const QString reason = uiText("refusalTwoTurns", language);
        for (int column : {2, 3, 4, 6}) {
            QCOMPARE(frequencyCellText(session, 0, column, language), reason);
            // The table's narrow column shows a word; the reason stays in the tooltip.
            QCOMPARE(frequencyTableCellText(session, 0, column, language),
                     uiText("refusedCell", language));
        }
        QVERIFY(frequencyRowLineText(session, 0, language).contains(reason));
        QVERIFY(frequencyLineText(session, language).contains(reason));
    }
    // The AC resistance needs no self-resonance: it is shown.
    QVERIFY(frequencyCellText(session, 0, 5, LanguageEnglish).endsWith(QStringLiteral("Ω")));
}

void FrequencyColumnTest::theSweepFollowsTheSelectedRow() {
    CoilSession session;
    session.applyProject(coil::ProjectDocument{});
    session.selectRow(3);
    session.finishSelectedFrequency();
    const FrequencySweepJob& sweep = session.frequencySweep();
    QVERIFY(sweep.complete());
    QCOMPARE(sweep.winding()->count, 4);
    const double srf = session.frequencyRow(3)->resonance->groundedHz;
    QVERIFY(sweep.points().size() >= 100);
    QVERIFY(sweep.points().front().hz >= srf / 100 * (1 - 1e-12));
    QVERIFY(sweep.points().back().hz <= srf);
    session.selectRow(1);
    QVERIFY(QTest::qWaitFor([&] { return sweep.complete(); }, 120000));
    QCOMPARE(sweep.winding()->count, 2);
    // The points, solved at once on the pool's threads on one shared frequency model,
    // are the engine's serial sweep; the model is let go once they are all there.
    QVERIFY(sweep.twoTerminal() && !sweep.twoTerminal()->model);
    const std::vector<coil::SweepPoint> serial = coil::frequencySweep(*sweep.twoTerminal());
    QCOMPARE(sweep.points().size(), serial.size());
    for (std::size_t i = 0; i < serial.size(); ++i) {
        QCOMPARE(sweep.points()[i].windingOhm, serial[i].windingOhm);
        QCOMPARE(sweep.points()[i].windingUh, serial[i].windingUh);
    }
}

QTEST_GUILESS_MAIN(FrequencyColumnTest)
#include "FrequencyColumnTest.moc"
