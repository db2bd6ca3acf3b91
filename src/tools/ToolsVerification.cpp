// Self-check of the tools on a fixed coil, with screenshots of the windows.
#include "tools/ToolsPanel.h"

#include "i18n/LineBreaks.h"
#include "tools/ToolWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

coil::ToolSettings testSettings() {
    coil::ToolSettings t;
    t.targetMicrohenry = 100.0;
    t.lcMode = 0;
    t.useSelectedL = false;
    t.useSelectedR = false;
    t.manualMicrohenry = 100.0;
    t.capacitancePf = 100.0;
    t.frequencyKhz = 1000.0;
    t.minimumCapPf = 10.0;
    t.maximumCapPf = 500.0;
    t.additionalCapPf = 0.0;
    t.reactanceHz = 1000.0;
    t.currentMa = 50.0;
    t.manualOhms = 100.0;
    return t;
}

} // namespace

bool ToolsPanel::verifyTools(const QString& directory) {
    if (!QDir().mkpath(directory))
        return false;
    buildWindows();

    const coil::ToolSettings savedSettings = toolSettings();
    const coil::CoilGeometry savedGeometry = geometry;
    const bool savedSingleLayer = singleLayer;
    const bool savedHasCoil = hasCoil;
    const coil::LayerResult savedRow = row;

    coil::ToolSettings t = testSettings();
    applyToolSettings(t);

    // 25 turns of 1.0 mm wire on a 25 mm former, single layer, no selected row.
    singleLayer = true;
    hasCoil = false;
    geometry = coil::CoilGeometry{25.0, 25.0, 16.0, 1.0, 1.0};
    evaluate();

    // 100 uH is beyond this winding; 5 uH lies within it.
    if (!applyButton->isEnabled()) {
        t.targetMicrohenry = 5.0;
        applyToolSettings(t);
        if (!applyButton->isEnabled())
            return false;
    }

    const QString frequencyText = lcResultLabel->text();
    t.lcMode = 1;
    applyToolSettings(t);
    if (lcResultLabel->text() == frequencyText)
        return false;

    t.lcMode = 2;
    applyToolSettings(t);
    if (!transferButton->isEnabled())
        return false;

    t.lcMode = 1;
    t.additionalCapPf = 10000.0;
    applyToolSettings(t);
    if (lcResultLabel->text() != runningText(text("noExternalC")))
        return false;
    t.additionalCapPf = 0.0;
    t.lcMode = 0;
    applyToolSettings(t);

    for (int k = 0; k < static_cast<int>(windows.size()); ++k) {
        ToolWindow* window = windows[static_cast<std::size_t>(k)];
        window->show();
        window->raise();
        window->activateWindow();
        QCoreApplication::processEvents();
        if (!window->isVisible() || window->windowTitle().isEmpty())
            return false;
        const QString path = directory + QStringLiteral("/strumento-%1.png").arg(k);
        // Missing evidence is a failed run, not a passed one.
        const bool saved = window->grab().save(path);
        window->hide();
        if (!saved)
            return false;
    }

    const QString lossText = lossResultLabel->text();
    t.currentMa = 0.0;
    applyToolSettings(t);
    if (lossResultLabel->text() == lossText)
        return false;

    for (ToolWindow* window : windows)
        window->hide();
    applyToolSettings(savedSettings);
    geometry = savedGeometry;
    singleLayer = savedSingleLayer;
    hasCoil = savedHasCoil;
    if (savedHasCoil)
        row = savedRow;
    evaluate();
    return true;
}
