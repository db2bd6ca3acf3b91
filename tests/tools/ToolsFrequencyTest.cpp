#include "ToolsFrequencyTest.h"

#include "PanelHarness.h"
#include "coil/AccurateInductance.h"
#include "coil/AccurateTarget.h"
#include "coil/CircuitFormulas.h"
#include "coil/FrequencyResponse.h"
#include "coil/Winding.h"
#include "i18n/NumberText.h"
#include "i18n/TextTables.h"
#include "i18n/UnitText.h"
#include "session/FrequencyTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>

namespace {

const QLocale ENGLISH(QStringLiteral("en_GB"));
constexpr int WAIT_MS = 20000;
const coil::CoilGeometry COIL{};
constexpr int LAYERS = 5;

coil::LayerResult row(int layers) {
    return coil::multilayerTable(COIL).at(std::size_t(layers - 1));
}

QString en(const char* id) {
    return uiText(id, 1);
}

QString farad(double picofarad, int digits) {
    return unitText(ENGLISH, picofarad * 1e-12, Unit::Farad, digits, TrailingZeros::Drop);
}

QString unit(double value, Unit u, int digits = 4) {
    return unitText(ENGLISH, value, u, digits, TrailingZeros::Drop);
}

// English panel with the default coil's 5-layer row selected.
void selectRow(PanelHarness& h) {
    h.setLanguage(1, "en_GB");
    h.panel->setSelectedCoil(COIL, false, row(LAYERS));
}

bool waitUntilChanged(PanelHarness& h, const char* label, const QString& pending) {
    return QTest::qWaitFor([&] { return h.result(label) != plainSpaces(pending); }, WAIT_MS);
}

} // namespace

void ToolsFrequencyTest::selfCapacitanceJoinsTheTank_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("frequency from L and C") << 0;
    QTest::newRow("capacitance from L and f") << 1;
}

void ToolsFrequencyTest::selfCapacitanceJoinsTheTank() {
    QFETCH(int, mode);
    PanelHarness h;
    selectRow(h);
    h.modeCombo()->setCurrentIndex(mode);
    const QString before = h.result("lcResult");
    QVERIFY(!before.contains(QStringLiteral("C_s")));

    const int changes = h.changes;
    h.check("lcSelfC")->setChecked(true);
    QCOMPARE(h.changes, changes + 1);
    // Never a result without the capacitance asked for: it is computed first.
    QCOMPARE(h.result("lcResult"), plainSpaces(en("lcSelfCPending")));
    QCOMPARE(h.result("tuningResult"), plainSpaces(en("lcSelfCPending")));
    QVERIFY(waitUntilChanged(h, "lcResult", en("lcSelfCPending")));

    const double cs = coil::multilayerSelfResonance(COIL, LAYERS).groundedPf;
    const double henry = row(LAYERS).inductanceUh * 1e-6;
    const QString microhenry = loc(ENGLISH, row(LAYERS).inductanceUh);
    QString expected;
    if (mode == 0) {
        const double hz = coil::resonanceFrequency(henry, (100.0 + cs) * 1e-12);
        expected = en("frequencyResult")
                       .arg(microhenry, loc(ENGLISH, 100.0 + cs), loc(ENGLISH, hz / 1000.0)) +
                   "\n" + en("lcSelfCUsed").arg(farad(100.0, 6), farad(cs, 3));
    } else {
        const double external = coil::capacitanceForResonance(henry, 1e6) * 1e12 - cs;
        expected =
            en("capResult")
                .arg(microhenry, loc(ENGLISH, 1000.0), loc(ENGLISH, external), loc(ENGLISH, 0.0)) +
            "\n" + en("lcSelfCUsed").arg(farad(external, 6), farad(cs, 3));
    }
    QCOMPARE(h.result("lcResult"), plainSpaces(expected));
    const double low = coil::resonanceFrequency(henry, (500.0 + cs) * 1e-12);
    const double high = coil::resonanceFrequency(henry, (10.0 + cs) * 1e-12);
    QCOMPARE(
        h.result("tuningResult"),
        plainSpaces(
            en("tuningResult")
                .arg(loc(ENGLISH, low / 1000.0), loc(ENGLISH, high / 1000.0), microhenry) +
            "\n" +
            en("lcSelfCUsed").arg(farad(10.0, 6) + QChar(0x2013) + farad(500.0, 6), farad(cs, 3))));
    // The value is kept: switching back and forth shows it at once.
    h.check("lcSelfC")->setChecked(false);
    QCOMPARE(h.result("lcResult"), before);
    h.check("lcSelfC")->setChecked(true);
    QCOMPARE(h.result("lcResult"), plainSpaces(expected));
}

void ToolsFrequencyTest::selfCapacitanceOnlyForTheSelectedCoil() {
    PanelHarness h;
    selectRow(h);
    h.check("lcSelfC")->setChecked(true);
    QVERIFY(!h.check("lcSelfC")->isHidden());
    // A manual L is not the selected coil's: its C_s does not belong to it.
    h.check("selectedL")->setChecked(false);
    QVERIFY(h.check("lcSelfC")->isHidden());
    QCOMPARE(h.result("lcResult"),
             QStringLiteral("L = 100 µH · total C = 100 pF\nResonance: 1,591.55 kHz"));
    h.check("selectedL")->setChecked(true);
    h.modeCombo()->setCurrentIndex(2);
    QVERIFY(h.check("lcSelfC")->isHidden());
    QVERIFY(!h.result("lcResult").contains(QStringLiteral("C_s")));
    // No coil: the L is missing, not the C_s.
    h.modeCombo()->setCurrentIndex(0);
    h.panel->setSelectedCoil(COIL, false, std::nullopt);
    QCOMPARE(h.result("lcResult"), en("noCoil"));
}

void ToolsFrequencyTest::lossAtFrequencyFromTheEngine_data() {
    QTest::addColumn<double>("srfMultiple"); // frequency over the grounded SRF; 0: 0 Hz
    QTest::newRow("well below the self-resonance") << 0.02;
    QTest::newRow("past the self-resonance") << 1.5;
    QTest::newRow("no frequency") << 0.0;
}

void ToolsFrequencyTest::lossAtFrequencyFromTheEngine() {
    QFETCH(double, srfMultiple);
    PanelHarness h;
    selectRow(h);
    const coil::SelfResonance srf = coil::multilayerSelfResonance(COIL, LAYERS);
    // The spin box keeps three decimals.
    const double hz = std::round(srf.groundedHz * srfMultiple);
    h.commit("reactFrequency", hz);
    const QString withoutAc = h.result("lossResult");
    h.check("lossAtFrequency")->setChecked(true);
    const QString f = unit(hz, Unit::Hertz);

    QString expected;
    if (hz == 0.0) {
        expected = en("acRefused").arg(f, en("refusalZeroFrequency"));
    } else {
        QCOMPARE(h.result("lossResult"), withoutAc + "\n" + plainSpaces(en("acPending").arg(f)));
        QVERIFY(waitUntilChanged(h, "lossResult", withoutAc + "\n" + en("acPending").arg(f)));
        const coil::AtFrequency at = coil::multilayerAtFrequency(COIL, LAYERS, hz);
        if (hz >= srf.groundedHz) {
            expected = en("acPastResonance").arg(f, unit(srf.groundedHz, Unit::Hertz));
        } else {
            // Q as the Frequency tab writes it.
            const QString q = qualityText(at.q, 1);
            expected = en("acResult")
                           .arg(f, unit(at.resistanceOhm, Unit::Ohm), q,
                                unit(at.inductanceUh * 1e-6, Unit::Henry));
            QVERIFY(at.resistanceOhm > row(LAYERS).resistanceOhm);
        }
    }
    QCOMPARE(h.result("lossResult"), withoutAc + "\n" + plainSpaces(expected));
    // Above the self-resonance the text never shows a Q.
    if (srfMultiple > 1.0)
        QVERIFY(!h.result("lossResult").contains(QStringLiteral("Q =")));
}

void ToolsFrequencyTest::refusedWindingShowsTheReason() {
    PanelHarness h;
    h.setLanguage(3, "de_DE");
    // One turn has no self-resonance: the engine's refusal, in the user's language.
    const coil::CoilGeometry g{25.0, 25.0, 16.0, 1.0, 1.06};
    h.panel->setSelectedCoil(g, true, coil::singleLayer(g, 1));
    h.check("lcSelfC")->setChecked(true);
    h.check("lossAtFrequency")->setChecked(true);
    const QString reason = uiText("refusalTwoTurns", 3);
    QVERIFY(QTest::qWaitFor([&] { return h.result("lcResult").contains(plainSpaces(reason)); },
                            WAIT_MS));
    QCOMPARE(h.result("lcResult"), plainSpaces(uiText("lcSelfCRefused", 3).arg(reason)));
    QVERIFY(QTest::qWaitFor([&] { return h.result("lossResult").endsWith(plainSpaces(reason)); },
                            WAIT_MS));
    QVERIFY(h.result("lossResult")
                .endsWith(plainSpaces(uiText("acRefused", 3)
                                          .arg(unitText(QLocale(QStringLiteral("de_DE")), 1000.0,
                                                        Unit::Hertz, 4, TrailingZeros::Drop),
                                               reason))));
}

void ToolsFrequencyTest::accurateTargetMatchesTheEngine() {
    PanelHarness h;
    h.setLanguage(1, "en_GB");
    h.panel->setSelectedCoil(COIL, false, row(1));
    const QString wheeler = h.result("inverseResult");
    h.commit("targetL", 120.0);
    h.panel->findChild<QComboBox*>(QStringLiteral("targetModelChoice"))->setCurrentIndex(1);
    QVERIFY(h.panel->toolSettings().targetAccurate);

    const auto found = coil::turnsForAccurateTarget(
        COIL, coil::WindingMode::Multilayer, 120.0, [](int layers, int) -> std::optional<double> {
            return coil::accurateMultilayerUh(COIL, layers);
        });
    QVERIFY(found && found->inRange);
    const auto henry = [](double uh) { return unit(uh * 1e-6, Unit::Henry, 6); };
    const coil::InverseResult& w = found->winding;
    QCOMPARE(
        h.result("inverseResult"),
        plainSpaces(en("accurateTargetResult")
                        .arg(QString::number(w.totalTurns), QString::number(w.layers),
                             henry(found->accurateUh),
                             loc(ENGLISH, (found->accurateUh / 120.0 - 1.0) * 100.0),
                             henry(w.inductanceUh),
                             loc(ENGLISH, COIL.formerMm + 2.0 * w.layers * COIL.insulatedMm))));
    QVERIFY(h.result("inverseResult") != wheeler);
    QVERIFY(h.button("applyInverse")->isEnabled());
    h.button("applyInverse")->click();
    QCOMPARE(h.applied.size(), std::size_t(1));
    QCOMPARE(h.applied.back().layers, w.layers);

    // Beyond the accurate range: the nearest winding, the range, no apply.
    h.commit("targetL", 1e6);
    QVERIFY(h.result("inverseResult")
                .contains(plainSpaces(
                    en("accurateTargetRange")
                        .arg(henry(coil::accurateMultilayerUh(COIL, 1)),
                             henry(coil::accurateMultilayerUh(COIL, coil::maxLayers(COIL)))))));
    QVERIFY(!h.button("applyInverse")->isEnabled());
}

void ToolsFrequencyTest::accurateTargetWaitsForTheOwner() {
    PanelHarness h;
    h.setLanguage(1, "en_GB");
    bool known = false;
    h.panel->accurateInductance = [&known](const coil::InverseResult& r) -> std::optional<double> {
        if (!known)
            return std::nullopt;
        return coil::accurateMultilayerUh(COIL, r.layers);
    };
    coil::ToolSettings t;
    t.targetAccurate = true;
    h.panel->applyToolSettings(t);
    QCOMPARE(h.result("inverseResult"), plainSpaces(en("accurateTargetPending")));
    QVERIFY(!h.button("applyInverse")->isEnabled());
    h.button("applyInverse")->click();
    QVERIFY(h.applied.empty());
    known = true;
    h.panel->evaluate();
    QVERIFY(h.result("inverseResult").startsWith(QStringLiteral("3 turns")) ||
            h.button("applyInverse")->isEnabled());
    QCOMPARE(h.changes, 0);
}

void ToolsFrequencyTest::targetInMillihenry() {
    PanelHarness h;
    h.setLanguage(1, "en_GB");
    auto* unitCombo = h.panel->toolWindow(0)->findChild<QComboBox*>(QStringLiteral("targetUnit"));
    QVERIFY(unitCombo);
    const QString inUh = h.result("inverseResult");
    unitCombo->setCurrentIndex(1);
    QCOMPARE(h.changes, 1);
    QCOMPARE(h.spin("targetL")->value(), 0.1);
    QCOMPARE(h.label("targetL")->text(), plainSpaces(en("targetLmH")));
    QCOMPARE(h.panel->toolSettings().targetMicrohenry, 100.0);
    QVERIFY(h.panel->toolSettings().targetMillihenry);
    QCOMPARE(h.result("inverseResult"), inUh);

    h.commit("targetL", 2.5);
    QCOMPARE(h.panel->toolSettings().targetMicrohenry, 2500.0);
    unitCombo->setCurrentIndex(0);
    QCOMPARE(h.spin("targetL")->value(), 2500.0);
    QCOMPARE(h.label("targetL")->text(), en("targetL"));

    // A value from a file stays whole in either unit.
    coil::ToolSettings t;
    t.targetMillihenry = true;
    t.targetMicrohenry = 12.3456789012;
    h.panel->applyToolSettings(t);
    QCOMPARE(unitCombo->currentIndex(), 1);
    QCOMPARE(h.panel->toolSettings(), t);
    // The whole range of the field, in mH.
    QCOMPARE(h.spin("targetL")->minimum(), 1e-9);
    QCOMPARE(h.spin("targetL")->maximum(), 1e9);
}

void ToolsFrequencyTest::reportShowsTheSettingsInUse() {
    PanelHarness h;
    h.setLanguage(1, "en_GB");
    h.panel->setSelectedCoil(COIL, false, row(LAYERS));
    coil::ToolSettings t;
    const QString plain = h.panel->reportSection();
    t.targetAccurate = true;
    t.targetMillihenry = true;
    t.lcSelfCapacitance = true;
    t.lossAtFrequency = true;
    h.panel->applyToolSettings(t);
    // The report prints values, not "computing".
    h.panel->finishFrequencyWork();
    const QString html = plainSpaces(h.panel->reportSection());
    for (const char* id : {"lcSelfC", "lossAtFrequency"}) {
        QVERIFY2(html.contains("<p>" + en(id).toHtmlEscaped() + "</p>"), id);
        QVERIFY(!plain.contains(en(id).toHtmlEscaped()));
    }
    QVERIFY(html.contains("<p>" + en("targetLmH").toHtmlEscaped() + ": 0.1</p>"));
    QVERIFY(html.contains("<p>" + en("targetModel") + ": " + en("targetAccurateL") + "</p>"));
    QVERIFY(html.contains(QStringLiteral("C_s")));
    QVERIFY(html.contains(QStringLiteral("R_ac = ")));
    QVERIFY(!html.contains(QStringLiteral("computing")));
    // The notes say what the results now include; by default they are as before.
    for (const auto& [used, plainNote] :
         {std::pair{"lcNoteSelfC", "lcNote"}, std::pair{"lossNoteAc", "lossNote"}}) {
        QVERIFY2(html.contains("<p>" + en(used).toHtmlEscaped() + "</p>"), used);
        QVERIFY(!html.contains("<p>" + en(plainNote).toHtmlEscaped() + "</p>"));
        QVERIFY(plain.contains("<p>" + en(plainNote).toHtmlEscaped() + "</p>"));
        QCOMPARE(plainSpaces(h.label(plainNote)->text()), en(used));
    }
}
