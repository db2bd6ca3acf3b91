#include "ToolsEvaluationTest.h"

#include "PanelHarness.h"
#include "coil/CircuitFormulas.h"
#include "coil/InverseSolver.h"
#include "coil/Winding.h"
#include "i18n/TextTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>

namespace {

const QLocale ENGLISH(QStringLiteral("en_GB"));

coil::LayerResult defaultRow(int layers) {
    return coil::multilayerTable(coil::CoilGeometry{}).at(static_cast<std::size_t>(layers - 1));
}

// English harness with manual L and R, so no coil is needed.
void useManualValues(PanelHarness& h) {
    h.setLanguage(1, "en_GB");
    h.check("selectedL")->setChecked(false);
    h.check("selectedR")->setChecked(false);
}

QString expectedInverse(int language, const QLocale& locale, const coil::CoilGeometry& g,
                        const coil::InverseResult& r, double target) {
    QString text =
        uiText("inverseResult", language)
            .arg(QString::number(r.totalTurns), QString::number(r.layers),
                 loc(locale, r.inductanceUh), loc(locale, (r.inductanceUh / target - 1.0) * 100.0),
                 loc(locale, g.formerMm + 2.0 * r.layers * g.insulatedMm));
    if (!r.inRange)
        text += QLatin1Char('\n') +
                uiText("inverseRange", language)
                    .arg(loc(locale, r.minimumInductanceUh), loc(locale, r.maximumInductanceUh));
    return text;
}

} // namespace

void ToolsEvaluationTest::noCoilWithSelectedValues() {
    PanelHarness h;
    h.setLanguage(1, "en_GB");
    h.panel->setSelectedCoil(coil::CoilGeometry{}, false, std::nullopt);
    const QString noCoil = uiText("noCoil", 1);
    QCOMPARE(h.result("lcResult"), noCoil);
    QCOMPARE(h.result("tuningResult"), noCoil);
    QCOMPARE(h.result("lossResult"), noCoil + QLatin1Char('\n') + noCoil);
    // The turns tool needs only the geometry.
    const auto r = coil::turnsForTarget(coil::CoilGeometry{}, coil::WindingMode::Multilayer, 100);
    QCOMPARE(h.result("inverseResult"), expectedInverse(1, ENGLISH, {}, r, 100.0));
    QVERIFY(h.button("applyInverse")->isEnabled());

    // A row first, then none: the old row must not be used any more.
    h.panel->setSelectedCoil(coil::CoilGeometry{}, false, defaultRow(3));
    QVERIFY(h.result("lcResult") != noCoil);
    h.panel->setSelectedCoil(coil::CoilGeometry{}, false, std::nullopt);
    QCOMPARE(h.result("lcResult"), noCoil);
    QCOMPARE(h.result("lossResult"), noCoil + QLatin1Char('\n') + noCoil);
    QCOMPARE(h.changes, 0);
}

void ToolsEvaluationTest::manualInductanceWithoutCoil() {
    PanelHarness h;
    h.setLanguage(1, "en_GB");
    h.check("selectedL")->setChecked(false);
    QCOMPARE(h.changes, 1);
    QCOMPARE(h.result("lcResult"),
             QStringLiteral("L = 100 µH · total C = 100 pF\nResonance: 1,591.55 kHz"));
    // Lowest frequency with the largest capacitance first.
    const double low = coil::resonanceFrequency(100e-6, 500e-12) / 1000.0;
    const double high = coil::resonanceFrequency(100e-6, 10e-12) / 1000.0;
    QCOMPARE(h.result("tuningResult"),
             uiText("tuningResult", 1)
                 .arg(loc(ENGLISH, low), loc(ENGLISH, high), QStringLiteral("100")));
    QCOMPARE(h.result("lossResult"),
             QStringLiteral("L = 100 µH · f = 1,000 Hz · XL = 0.628319 Ω\n") + uiText("noCoil", 1));
}

void ToolsEvaluationTest::selectedCoilDrivesLcAndLosses() {
    PanelHarness h;
    h.setLanguage(1, "en_GB");
    const coil::LayerResult row = defaultRow(3);
    h.panel->setSelectedCoil(coil::CoilGeometry{}, false, row);
    const double henry = row.inductanceUh * 1e-6;
    const double hertz = coil::resonanceFrequency(henry, 100e-12);
    QCOMPARE(h.result("lcResult"), uiText("frequencyResult", 1)
                                       .arg(loc(ENGLISH, row.inductanceUh), QStringLiteral("100"),
                                            loc(ENGLISH, hertz / 1000.0)));
    const auto [volts, watts] = coil::dcLoss(0.05, row.resistanceOhm);
    const QString reactance = uiText("reactanceResult", 1)
                                  .arg(loc(ENGLISH, row.inductanceUh), QStringLiteral("1,000"),
                                       loc(ENGLISH, coil::inductiveReactance(henry, 1000.0)));
    const QString dc = uiText("dcResult", 1)
                           .arg(loc(ENGLISH, row.resistanceOhm), QStringLiteral("50"),
                                loc(ENGLISH, volts), loc(ENGLISH, watts));
    QCOMPARE(h.result("lossResult"), reactance + QLatin1Char('\n') + dc);
    QCOMPARE(h.result("lossResult").count(QLatin1Char('\n')), 2);

    // Manual R replaces the coil's R but keeps the coil's L.
    h.check("selectedR")->setChecked(false);
    h.commit("manualR", 1.0);
    QVERIFY(h.result("lossResult").startsWith(reactance + QLatin1Char('\n')));
    QVERIFY(h.result("lossResult")
                .endsWith(QStringLiteral("DC drop = 0.05 V · Dissipation = 0.0025 W")));
}

void ToolsEvaluationTest::lcFiguresInLocale_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("resultLabel");
    QTest::addColumn<QString>("figure");
    QTest::newRow("it resonance") << 0 << "it_IT" << 0 << "lcResult"
                                  << "1.591,55";
    QTest::newRow("en resonance") << 1 << "en_GB" << 0 << "lcResult"
                                  << "1,591.55";
    QTest::newRow("it capacitance") << 0 << "it_IT" << 1 << "lcResult"
                                    << "253,303";
    QTest::newRow("en capacitance") << 1 << "en_GB" << 1 << "lcResult"
                                    << "253.303";
    QTest::newRow("it inductance") << 0 << "it_IT" << 2 << "lcResult"
                                   << "253,303";
    QTest::newRow("en inductance") << 1 << "en_GB" << 2 << "lcResult"
                                   << "253.303";
    QTest::newRow("it reactance") << 0 << "it_IT" << 0 << "lossResult"
                                  << "0,628319";
    QTest::newRow("en reactance") << 1 << "en_GB" << 0 << "lossResult"
                                  << "0.628319";
    QTest::newRow("fr resonance") << 2 << "fr_FR" << 0 << "lcResult"
                                  << QLocale(QStringLiteral("fr_FR")).toString(1591.55, 'g', 6);
}

void ToolsEvaluationTest::lcFiguresInLocale() {
    QFETCH(int, language);
    QFETCH(QString, localeName);
    QFETCH(int, mode);
    QFETCH(QString, resultLabel);
    QFETCH(QString, figure);
    PanelHarness h;
    coil::ToolSettings t;
    t.useSelectedL = false;
    t.lcMode = mode;
    h.panel->applyToolSettings(t);
    h.panel->setLanguage(language, QLocale(localeName));
    const QString text = h.result(qPrintable(resultLabel));
    QVERIFY2(text.contains(figure), qPrintable(text + QStringLiteral(" lacks ") + figure));
}

void ToolsEvaluationTest::rowVisibility_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("selectedL");
    QTest::addColumn<bool>("manualL");
    QTest::addColumn<bool>("checkBox");
    QTest::addColumn<bool>("capacitor");
    QTest::addColumn<bool>("frequency");
    QTest::addColumn<bool>("transfer");
    QTest::newRow("f, selected L") << 0 << true << false << true << true << false << false;
    QTest::newRow("f, manual L") << 0 << false << true << true << true << false << false;
    QTest::newRow("C, selected L") << 1 << true << false << true << false << true << false;
    QTest::newRow("C, manual L") << 1 << false << true << true << false << true << false;
    QTest::newRow("L, selected L") << 2 << true << false << false << true << true << true;
    QTest::newRow("L, manual L") << 2 << false << false << false << true << true << true;
}

void ToolsEvaluationTest::rowVisibility() {
    QFETCH(int, mode);
    QFETCH(bool, selectedL);
    QFETCH(bool, manualL);
    QFETCH(bool, checkBox);
    QFETCH(bool, capacitor);
    QFETCH(bool, frequency);
    QFETCH(bool, transfer);
    PanelHarness h;
    h.modeCombo()->setCurrentIndex(mode);
    h.check("selectedL")->setChecked(selectedL);
    QCOMPARE(!h.spin("manualL")->isHidden(), manualL);
    QCOMPARE(!h.label("manualL")->isHidden(), manualL);
    QCOMPARE(!h.check("selectedL")->isHidden(), checkBox);
    QCOMPARE(!h.spin("capacitor")->isHidden(), capacitor);
    QCOMPARE(!h.label("capacitor")->isHidden(), capacitor);
    QCOMPARE(!h.spin("frequencyKhz")->isHidden(), frequency);
    QCOMPARE(!h.label("frequencyKhz")->isHidden(), frequency);
    QCOMPARE(!h.button("designTarget")->isHidden(), transfer);
    QCOMPARE(h.button("designTarget")->isEnabled(), transfer);

    h.check("selectedR")->setChecked(true);
    QVERIFY(h.spin("manualR")->isHidden());
    QVERIFY(h.label("manualR")->isHidden());
    h.check("selectedR")->setChecked(false);
    QVERIFY(!h.spin("manualR")->isHidden());
    QVERIFY(!h.label("manualR")->isHidden());
}

void ToolsEvaluationTest::additionalCExceedsRequiredTotal() {
    PanelHarness h;
    useManualValues(h);
    h.modeCombo()->setCurrentIndex(1);
    h.commit("additionalC", 300.0);
    QCOMPARE(h.result("lcResult"), uiText("noExternalC", 1));
    // The tuning range still includes the additional C.
    const double low = coil::resonanceFrequency(100e-6, 800e-12) / 1000.0;
    QVERIFY2(h.result("tuningResult").contains(loc(ENGLISH, low)),
             qPrintable(h.result("tuningResult")));

    h.commit("additionalC", 53.0);
    QCOMPARE(h.result("lcResult"),
             uiText("capResult", 1)
                 .arg(QStringLiteral("100"), QStringLiteral("1,000"),
                      loc(ENGLISH, coil::capacitanceForResonance(100e-6, 1e6) * 1e12 - 53.0),
                      QStringLiteral("53")));
}

void ToolsEvaluationTest::transferCopiesInductanceToTarget() {
    PanelHarness h;
    h.setLanguage(1, "en_GB");
    h.modeCombo()->setCurrentIndex(2);
    QCOMPARE(h.result("lcResult"),
             QStringLiteral("Required inductance: 253.303 µH\nf = 1,000 kHz · total C = 100 pF"));
    QPushButton* transfer = h.button("designTarget");
    QVERIFY(transfer->isEnabled());
    const int changesBefore = h.changes;
    const QString turnsBefore = h.result("inverseResult");
    QTest::mouseClick(transfer, Qt::LeftButton);

    const double expected = coil::inductanceForResonance(100e-12, 1e6) * 1e6;
    QCOMPARE(h.spin("targetL")->value(), std::round(expected * 1e6) / 1e6);
    QCOMPARE(h.changes, changesBefore + 1);
    QVERIFY(h.panel->toolWindow(0)->isVisible());
    const auto r =
        coil::turnsForTarget({}, coil::WindingMode::Multilayer, h.spin("targetL")->value());
    QCOMPARE(h.result("inverseResult"),
             expectedInverse(1, ENGLISH, {}, r, h.spin("targetL")->value()));
    QVERIFY(h.result("inverseResult") != turnsBefore);

    // An inductance beyond the target's range is not transferred.
    h.commit("capacitor", 0.001);
    h.commit("frequencyKhz", 1e-6);
    QVERIFY(!transfer->isEnabled());
    const double target = h.spin("targetL")->value();
    transfer->setEnabled(true);
    QTest::mouseClick(transfer, Qt::LeftButton);
    QCOMPARE(h.spin("targetL")->value(), target);
}

void ToolsEvaluationTest::tuningRangeEndpoints_data() {
    QTest::addColumn<double>("cmin");
    QTest::addColumn<double>("cmax");
    QTest::addColumn<bool>("valid");
    QTest::newRow("min above max") << 600.0 << 500.0 << false;
    QTest::newRow("equal") << 250.0 << 250.0 << true;
    QTest::newRow("ordered") << 10.0 << 500.0 << true;
}

void ToolsEvaluationTest::tuningRangeEndpoints() {
    QFETCH(double, cmin);
    QFETCH(double, cmax);
    QFETCH(bool, valid);
    PanelHarness h;
    useManualValues(h);
    h.commit("cmax", cmax);
    h.commit("cmin", cmin);
    if (!valid) {
        QCOMPARE(h.result("tuningResult"), uiText("badCapRange", 1));
        // The LC result itself is unaffected.
        QVERIFY(h.result("lcResult").contains(QStringLiteral("1,591.55")));
        return;
    }
    const QString low = loc(ENGLISH, coil::resonanceFrequency(100e-6, cmax * 1e-12) / 1000.0);
    const QString high = loc(ENGLISH, coil::resonanceFrequency(100e-6, cmin * 1e-12) / 1000.0);
    QCOMPARE(h.result("tuningResult"),
             uiText("tuningResult", 1).arg(low, high, QStringLiteral("100")));
}

void ToolsEvaluationTest::turnsResultMatchesEngine_data() {
    QTest::addColumn<bool>("singleLayer");
    QTest::addColumn<double>("target");
    QTest::addColumn<int>("layers");
    QTest::addColumn<int>("turns");
    QTest::addColumn<bool>("inRange");
    QTest::newRow("multilayer 100 uH") << false << 100.0 << 3 << 69 << true;
    QTest::newRow("multilayer 5000 uH") << false << 5000.0 << 15 << -1 << false;
    QTest::newRow("multilayer 1 uH") << false << 1.0 << 1 << -1 << false;
    QTest::newRow("single layer 5 uH") << true << 5.0 << 1 << 17 << true;
}

void ToolsEvaluationTest::turnsResultMatchesEngine() {
    QFETCH(bool, singleLayer);
    QFETCH(double, target);
    QFETCH(int, layers);
    QFETCH(int, turns);
    QFETCH(bool, inRange);
    PanelHarness h;
    h.panel->setSelectedCoil(coil::CoilGeometry{}, singleLayer, std::nullopt);
    h.commit("targetL", target);
    const auto r = coil::turnsForTarget(
        {}, singleLayer ? coil::WindingMode::SingleLayer : coil::WindingMode::Multilayer, target);
    QCOMPARE(r.layers, layers);
    if (turns > 0)
        QCOMPARE(r.totalTurns, turns);
    QCOMPARE(r.inRange, inRange);
    const QLocale italian(QStringLiteral("it_IT"));
    QCOMPARE(h.result("inverseResult"), expectedInverse(0, italian, {}, r, target));
    QCOMPARE(
        h.result("inverseResult").contains(QLatin1Char('\n') + uiText("inverseRange", 0).left(8)),
        !inRange);
    QCOMPARE(h.button("applyInverse")->isEnabled(), inRange);
}

void ToolsEvaluationTest::applyPassesResultToOwner() {
    PanelHarness h;
    h.panel->setSelectedCoil(coil::CoilGeometry{}, false, defaultRow(1));
    QTest::mouseClick(h.button("applyInverse"), Qt::LeftButton);
    QCOMPARE(h.applied.size(), std::size_t(1));
    const coil::InverseResult& r = h.applied.front();
    QCOMPARE(r.layers, 3);
    QCOMPARE(r.totalTurns, 69);
    QVERIFY(r.inRange);
    QCOMPARE(r.inductanceUh, defaultRow(3).inductanceUh);
    QCOMPARE(h.changes, 0);
}

void ToolsEvaluationTest::targetOutsideRangeDisablesApply() {
    PanelHarness h;
    h.setLanguage(1, "en_GB");
    h.commit("targetL", 5000.0);
    QVERIFY(!h.button("applyInverse")->isEnabled());
    QVERIFY(
        h.result("inverseResult").contains(QStringLiteral("\nTarget outside capacity: range ")));
    // The nearest solution is still shown, followed by the range.
    const auto r = coil::turnsForTarget({}, coil::WindingMode::Multilayer, 5000.0);
    QCOMPARE(h.result("inverseResult"), expectedInverse(1, ENGLISH, {}, r, 5000.0));
    // A click on the (forcibly enabled) button must still not apply anything.
    h.button("applyInverse")->setEnabled(true);
    QTest::mouseClick(h.button("applyInverse"), Qt::LeftButton);
    QVERIFY(h.applied.empty());
}

void ToolsEvaluationTest::invalidGeometryShowsMessage() {
    PanelHarness h;
    coil::CoilGeometry broken;
    broken.insulatedMm = 0.9; // thinner than the copper
    h.panel->setSelectedCoil(broken, false, std::nullopt);
    QCOMPARE(h.result("inverseResult"), uiText("invalidGeometry", 0));
    QVERIFY(!h.button("applyInverse")->isEnabled());
    h.button("applyInverse")->setEnabled(true);
    QTest::mouseClick(h.button("applyInverse"), Qt::LeftButton);
    QVERIFY(h.applied.empty());
}

void ToolsEvaluationTest::applyToolSettingsRoundTripsQuietly() {
    PanelHarness h;
    coil::ToolSettings t;
    t.targetMicrohenry = 42.5;
    t.lcMode = 2;
    t.useSelectedL = false;
    t.useSelectedR = false;
    t.manualMicrohenry = 7.25;
    t.capacitancePf = 330.0;
    t.frequencyKhz = 455.0;
    t.minimumCapPf = 12.0;
    t.maximumCapPf = 365.0;
    t.additionalCapPf = 15.5;
    t.reactanceHz = 50.0;
    t.currentMa = 250.0;
    t.manualOhms = 2.5;
    h.panel->applyToolSettings(t);
    QCOMPARE(h.changes, 0);
    QCOMPARE(h.panel->toolSettings(), t);
    QCOMPARE(h.modeCombo()->currentIndex(), 2);
    QVERIFY(h.spin("manualR")->isVisibleTo(h.panel->toolWindow(2)));
    // The results follow the new inputs.
    const double microhenry = coil::inductanceForResonance(345.5e-12, 455e3) * 1e6;
    QVERIFY(h.result("lcResult").contains(loc(QLocale(QStringLiteral("it_IT")), microhenry)));

    h.panel->applyToolSettings(coil::ToolSettings{});
    QCOMPARE(h.panel->toolSettings(), coil::ToolSettings{});
    QCOMPARE(h.changes, 0);
    // User edits after loading notify again.
    h.commit("targetL", 12.0);
    QCOMPARE(h.changes, 1);
}

void ToolsEvaluationTest::languageChangeReformatsNumbers() {
    PanelHarness h;
    useManualValues(h);
    h.commit("capacitor", 1000.0);
    h.modeCombo()->setCurrentIndex(1);
    const int changes = h.changes;
    const auto snapshot = [&h] {
        return QStringList{h.result("inverseResult"), h.result("lcResult"),
                           h.result("tuningResult"), h.result("lossResult")};
    };
    const QStringList english = snapshot();
    QVERIFY(english.join(QString()).contains(QStringLiteral("1,000 kHz")));

    h.setLanguage(0, "it_IT");
    const QStringList italian = snapshot();
    QVERIFY(italian.join(QString()).contains(QStringLiteral("1.000 kHz")));
    QVERIFY(italian[0].contains(QStringLiteral("88,6")));
    QVERIFY(italian[2].contains(QLatin1Char(',')));
    for (int i = 0; i < english.size(); ++i)
        QVERIFY2(english[i] != italian[i], qPrintable(english[i]));
    QCOMPARE(h.modeCombo()->currentIndex(), 1);
    QCOMPARE(h.spin("capacitor")->text(), QStringLiteral("1000,000"));

    h.setLanguage(1, "en_GB");
    QCOMPARE(snapshot(), english);
    QCOMPARE(h.changes, changes);
}

void ToolsEvaluationTest::reportSectionReflectsWidgets_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("selectedL");
    QTest::addColumn<bool>("selectedR");
    QTest::addColumn<QString>("lSource");
    QTest::addColumn<QString>("rSource");
    QTest::newRow("selected") << 0 << true << true << "selectedL"
                              << "selectedR";
    QTest::newRow("manual") << 1 << false << false << "manualL"
                            << "manualR";
    QTest::newRow("calculated L") << 2 << true << false << "solveL"
                                  << "manualR";
}

void ToolsEvaluationTest::reportSectionReflectsWidgets() {
    QFETCH(int, mode);
    QFETCH(bool, selectedL);
    QFETCH(bool, selectedR);
    QFETCH(QString, lSource);
    QFETCH(QString, rSource);
    PanelHarness h;
    h.panel->setSelectedCoil(coil::CoilGeometry{}, false, defaultRow(2));
    coil::ToolSettings t;
    t.lcMode = mode;
    t.useSelectedL = selectedL;
    t.useSelectedR = selectedR;
    t.targetMicrohenry = 123.456789;
    t.minimumCapPf = 12.5;
    h.panel->applyToolSettings(t);

    const auto p = [](const QString& text) {
        return QStringLiteral("<p>") + text.toHtmlEscaped().replace(QLatin1Char('\n'), "<br>") +
               QStringLiteral("</p>");
    };
    const auto ui = [](const QString& id) { return uiText(id, 0); };
    const QString expected =
        "<h2>" + ui("toolsTab") + "</h2><h3>" + ui("inverseTitle") + "</h3>" +
        p(ui("targetL") + ": 123,45679") + p(h.result("inverseResult")) + p(ui("inverseNote")) +
        "<h3>" + ui("lcTitle") + "</h3>" + p(h.modeCombo()->currentText()) + p(ui(lSource)) +
        p(h.result("lcResult")) +
        p(ui("cmin") + ": 12,5 · " + ui("cmax") + ": 500 · " + ui("additionalC") + ": 0") +
        p(h.result("tuningResult")) + p(ui("lcNote")) + "<h3>" + ui("lossTitle") + "</h3>" +
        p(ui(rSource)) + p(h.result("lossResult")) + p(ui("lossNote"));
    const QString html = h.panel->reportSection();
    QCOMPARE(plainSpaces(html), expected);
    QVERIFY(html.contains(QStringLiteral("<br>")));
    QVERIFY(!html.contains(QLatin1Char('\n')));
}
