#include "ToolsLayoutTest.h"

#include "PanelHarness.h"
#include "i18n/TextTables.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

namespace {

QPushButton* closeButton(QDialog* window) {
    return window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
}

} // namespace

void ToolsLayoutTest::windowsAreHiddenNonModalToolWindows_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("titleId");
    QTest::addColumn<int>("height");
    QTest::newRow("turns") << 0 << "inverseTitle" << 440;
    QTest::newRow("lc") << 1 << "lcTitle" << 740;
    QTest::newRow("loss") << 2 << "lossTitle" << 600;
}

void ToolsLayoutTest::windowsAreHiddenNonModalToolWindows() {
    QFETCH(int, index);
    QFETCH(QString, titleId);
    QFETCH(int, height);
    PanelHarness h;
    QDialog* window = h.panel->toolWindow(index);
    QVERIFY(window);
    QVERIFY(h.panel->isHidden());
    QVERIFY(window->isHidden());
    QVERIFY(window->isWindow());
    QCOMPARE(window->parentWidget(), h.panel);
    QVERIFY(!window->isModal());
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(window->size(), QSize(680, height));
    QCOMPARE(window->windowTitle(), uiText(titleId, 0));

    auto* group = window->findChild<QGroupBox*>(titleId);
    QVERIFY(group);
    QCOMPARE(group->title(), uiText(titleId, 0));
    auto* help = window->findChild<QLabel*>(titleId + QStringLiteral("Help"));
    QVERIFY(help);
    QVERIFY(help->wordWrap());
    QCOMPARE(help->text(), uiText(titleId + QStringLiteral("Help"), 0));
    QCOMPARE(closeButton(window)->text(), uiText("closeTool", 0));
}

void ToolsLayoutTest::numericInputs_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("tool");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("initial");
    QTest::newRow("targetL") << "targetL" << 0 << 1e-6 << 1e12 << 6 << 100.0;
    QTest::newRow("manualL") << "manualL" << 1 << 1e-6 << 1e12 << 6 << 100.0;
    QTest::newRow("capacitor") << "capacitor" << 1 << 0.001 << 1e12 << 3 << 100.0;
    QTest::newRow("frequencyKhz") << "frequencyKhz" << 1 << 1e-6 << 1e9 << 6 << 1000.0;
    QTest::newRow("additionalC") << "additionalC" << 1 << 0.0 << 1e12 << 3 << 0.0;
    QTest::newRow("cmin") << "cmin" << 1 << 0.001 << 1e12 << 3 << 10.0;
    QTest::newRow("cmax") << "cmax" << 1 << 0.001 << 1e12 << 3 << 500.0;
    QTest::newRow("reactFrequency") << "reactFrequency" << 2 << 0.0 << 1e10 << 3 << 1000.0;
    QTest::newRow("manualR") << "manualR" << 2 << 0.0 << 1e9 << 4 << 100.0;
    QTest::newRow("dcCurrent") << "dcCurrent" << 2 << 0.0 << 1e6 << 3 << 50.0;
}

void ToolsLayoutTest::numericInputs() {
    QFETCH(QString, id);
    QFETCH(int, tool);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, decimals);
    QFETCH(double, initial);
    PanelHarness h;
    auto* spin = h.panel->toolWindow(tool)->findChild<QDoubleSpinBox*>(id);
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), minimum);
    QCOMPARE(spin->maximum(), maximum);
    QCOMPARE(spin->decimals(), decimals);
    QCOMPARE(spin->value(), initial);
    QVERIFY(!spin->keyboardTracking());
    QCOMPARE(spin->minimumWidth(), 180);
    auto* label = h.panel->toolWindow(tool)->findChild<QLabel*>(id);
    QVERIFY(label);
    QVERIFY(label->wordWrap());
    QCOMPARE(label->text(), uiText(id, 0));
    // Out-of-range input is clamped by the box itself.
    spin->setValue(maximum * 10.0);
    QCOMPARE(spin->value(), maximum);
}

void ToolsLayoutTest::startsInItalian() {
    PanelHarness h;
    QCOMPARE(h.spin("capacitor")->text(), QStringLiteral("100,000"));
    QCOMPARE(h.spin("frequencyKhz")->locale().name(), QStringLiteral("it_IT"));
    const QStringList modes = {uiText("solveF", 0), uiText("solveC", 0), uiText("solveL", 0)};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(h.modeCombo()->itemText(i), modes[i]);
    QCOMPARE(h.modeCombo()->currentIndex(), 0);
    QCOMPARE(h.check("selectedL")->text(), uiText("selectedL", 0));
    QVERIFY(h.check("selectedL")->isChecked());
    QVERIFY(h.check("selectedR")->isChecked());
    QCOMPARE(h.button("applyInverse")->text(), uiText("applyInverse", 0));
    QCOMPARE(h.button("designTarget")->text(), uiText("designL", 0));
    QCOMPARE(h.button("lcSettings")->text(), uiText("lcTitle", 0) + QStringLiteral("..."));
    for (const char* id : {"inverseNote", "solveFor", "lcNote", "lossNote"})
        QCOMPARE(h.label(id)->text(), uiText(id, 0));
    // 88.66 uH on the default coil: decimal comma.
    QVERIFY2(h.result("inverseResult").contains(QStringLiteral("88,6")),
             qPrintable(h.result("inverseResult")));
    QCOMPARE(h.changes, 0);
}

void ToolsLayoutTest::showToolIgnoresUnknownIndexes() {
    PanelHarness h;
    for (int index : {-1, 3, 100})
        h.panel->showTool(index);
    for (int i = 0; i < 3; ++i)
        QVERIFY(h.panel->toolWindow(i)->isHidden());
    QVERIFY(!h.panel->toolWindow(-1));
    QVERIFY(!h.panel->toolWindow(3));
    h.panel->showTool(2);
    QVERIFY(h.panel->toolWindow(2)->isVisible());
    QVERIFY(h.panel->toolWindow(0)->isHidden());
    QTRY_COMPARE(QApplication::activeWindow(), h.panel->toolWindow(2));
}

void ToolsLayoutTest::closingHidesAndKeepsInputs() {
    PanelHarness h;
    QPointer<QDialog> window = h.panel->toolWindow(1);
    h.panel->showTool(1);
    h.commit("capacitor", 47.0);
    QTest::mouseClick(closeButton(window), Qt::LeftButton);
    QVERIFY(window);
    QVERIFY(window->isHidden());
    h.panel->showTool(1);
    QVERIFY(window->close());
    QVERIFY(window);
    QVERIFY(window->isHidden());
    h.panel->showTool(1);
    QVERIFY(window->isVisible());
    QCOMPARE(h.spin("capacitor")->value(), 47.0);
}

void ToolsLayoutTest::lcSettingsButtonRaisesLcWindow() {
    PanelHarness h;
    h.panel->showTool(2);
    QTest::mouseClick(h.button("lcSettings"), Qt::LeftButton);
    QVERIFY(h.panel->toolWindow(1)->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), h.panel->toolWindow(1));
    QCOMPARE(h.changes, 0);
}

void ToolsLayoutTest::languageSwitchRetranslatesOpenWindow() {
    PanelHarness h;
    h.panel->showTool(1);
    h.check("selectedL")->setChecked(false);
    h.modeCombo()->setCurrentIndex(1);
    h.commit("capacitor", 1234.5);
    const int changesBefore = h.changes;
    const coil::ToolSettings before = h.panel->toolSettings();

    h.setLanguage(1, "en_GB");
    QDialog* window = h.panel->toolWindow(1);
    QCOMPARE(window->windowTitle(), QStringLiteral("LC resonance and tuning range"));
    QCOMPARE(window->findChild<QGroupBox*>("lcTitle")->title(), window->windowTitle());
    QCOMPARE(window->findChild<QLabel*>("lcTitleHelp")->text(), uiText("lcTitleHelp", 1));
    QCOMPARE(closeButton(window)->text(), QStringLiteral("Close"));
    QCOMPARE(h.label("manualL")->text(), QStringLiteral("Manual L (µH)"));
    QCOMPARE(h.label("solveFor")->text(), QStringLiteral("Calculate"));
    QCOMPARE(h.modeCombo()->currentIndex(), 1);
    QCOMPARE(h.modeCombo()->currentText(), QStringLiteral("Capacitance from L and frequency"));
    QCOMPARE(h.check("selectedL")->text(), QStringLiteral("Use selected coil L"));
    QCOMPARE(h.button("designTarget")->text(),
             QStringLiteral("Transfer calculated L to turns design"));
    QCOMPARE(h.button("lcSettings")->text(), QStringLiteral("LC resonance and tuning range..."));
    QCOMPARE(h.spin("capacitor")->text(), QStringLiteral("1234.500"));
    QCOMPARE(h.panel->toolSettings(), before);
    QCOMPARE(h.changes, changesBefore);
    // 100 uH at 1000 kHz needs 253.303 pF.
    QVERIFY2(h.result("lcResult").startsWith(QStringLiteral("L = 100 µH · f = 1,000 kHz")),
             qPrintable(h.result("lcResult")));
    QVERIFY(h.result("lcResult").contains(QStringLiteral("253.303")));

    h.setLanguage(3, "de_DE");
    QCOMPARE(window->windowTitle(), uiText("lcTitle", 3));
    QCOMPARE(h.modeCombo()->currentText(), uiText("solveC", 3));
    QCOMPARE(h.spin("capacitor")->text(), QStringLiteral("1234,500"));
    QVERIFY(h.result("lcResult").contains(QStringLiteral("253,303")));
    QCOMPARE(h.changes, changesBefore);
}

void ToolsLayoutTest::typedValueEvaluatesOnceOnCommit() {
    PanelHarness h;
    h.setLanguage(1, "en_GB");
    h.panel->showTool(0);
    QDoubleSpinBox* target = h.spin("targetL");
    QVERIFY(QTest::qWaitForWindowExposed(h.panel->toolWindow(0)));
    target->setFocus();
    target->selectAll();
    const QString before = h.result("inverseResult");
    QTest::keyClicks(target, QStringLiteral("163"));
    QCOMPARE(h.changes, 0);
    QCOMPARE(h.result("inverseResult"), before);
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(h.changes, 1);
    QCOMPARE(target->value(), 163.0);
    // 163 uH is the 4-layer row of the default coil.
    QVERIFY2(h.result("inverseResult").contains(QStringLiteral("· 4 layers")),
             qPrintable(h.result("inverseResult")));
}
