#include "ToolsVerificationTest.h"

#include "PanelHarness.h"
#include "coil/Winding.h"
#include "i18n/Languages.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The main window's look, when the theme is compiled in.
void applyTheme(QWidget* widget) {
    QFile sheet(QStringLiteral(":/theme/workbench.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        widget->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

QStringList resultTexts(const PanelHarness& h) {
    return {h.result("inverseResult"), h.result("lcResult"), h.result("tuningResult"),
            h.result("lossResult")};
}

coil::ToolSettings userSettings() {
    coil::ToolSettings t;
    t.targetMicrohenry = 220.0;
    t.lcMode = 2;
    t.useSelectedL = true;
    t.useSelectedR = false;
    t.capacitancePf = 47.0;
    t.frequencyKhz = 7000.0;
    t.additionalCapPf = 3.3;
    t.currentMa = 120.0;
    t.manualOhms = 0.75;
    return t;
}

} // namespace

void ToolsVerificationTest::passesAndRestoresState_data() {
    QTest::addColumn<int>("language");
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        QTest::newRow(qPrintable(languageCode(i))) << i;
}

void ToolsVerificationTest::passesAndRestoresState() {
    QFETCH(int, language);
    PanelHarness h;
    applyTheme(h.parent.get());
    h.setLanguage(language, qPrintable(languageLocaleName(language)));
    h.panel->applyToolSettings(userSettings());
    h.panel->setSelectedCoil(coil::CoilGeometry{}, false, std::nullopt);
    const QStringList before = resultTexts(h);

    // Kept beside the test program so the pictures can be looked at.
    const QString directory = QCoreApplication::applicationDirPath() +
                              QStringLiteral("/tools-screenshots/") + languageCode(language);
    for (int k = 0; k < 3; ++k)
        QFile::remove(directory + QStringLiteral("/strumento-%1.png").arg(k));

    QVERIFY(h.panel->verifyTools(directory));
    for (int k = 0; k < 3; ++k) {
        const QImage image(directory + QStringLiteral("/strumento-%1.png").arg(k));
        QVERIFY2(!image.isNull(), qPrintable(QString::number(k)));
        QCOMPARE(image.width(), h.panel->toolWindow(k)->width());
        QVERIFY(h.panel->toolWindow(k)->isHidden());
    }
    QCOMPARE(h.panel->toolSettings(), userSettings());
    QCOMPARE(resultTexts(h), before);
    QCOMPARE(h.changes, 0);
    QVERIFY(h.applied.empty());
}

void ToolsVerificationTest::restoresSelectedCoil() {
    PanelHarness h;
    const coil::LayerResult row = coil::multilayerTable(coil::CoilGeometry{}).at(4);
    h.panel->setSelectedCoil(coil::CoilGeometry{}, false, row);
    const QStringList before = resultTexts(h);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // Missing parents are created too.
    QVERIFY(h.panel->verifyTools(temporary.path() + QStringLiteral("/a/b")));
    QVERIFY(QFile::exists(temporary.path() + QStringLiteral("/a/b/strumento-2.png")));
    QCOMPARE(resultTexts(h), before);
    QCOMPARE(h.panel->toolSettings(), coil::ToolSettings{});
}

void ToolsVerificationTest::failsWhenDirectoryCannotBeCreated() {
    PanelHarness h;
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString blocker = temporary.path() + QStringLiteral("/file");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(!h.panel->verifyTools(blocker + QStringLiteral("/images")));
    QCOMPARE(h.changes, 0);
}
