#include "PanelHarness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>

PanelHarness::PanelHarness()
    : parent(std::make_unique<QWidget>()) {
    panel = new ToolsPanel([this] { ++changes; },
                           [this](const coil::InverseResult& r) { applied.push_back(r); },
                           parent.get());
}

PanelHarness::~PanelHarness() = default;

QDoubleSpinBox* PanelHarness::spin(const char* id) const {
    panel->buildWindows();
    auto* found = panel->findChild<QDoubleSpinBox*>(QString::fromLatin1(id));
    if (!found)
        qFatal("no spin box %s", id);
    return found;
}

QLabel* PanelHarness::label(const char* objectName) const {
    panel->buildWindows();
    auto* found = panel->findChild<QLabel*>(QString::fromLatin1(objectName));
    if (!found)
        qFatal("no label %s", objectName);
    return found;
}

QPushButton* PanelHarness::button(const char* objectName) const {
    panel->buildWindows();
    auto* found = panel->findChild<QPushButton*>(QString::fromLatin1(objectName));
    if (!found)
        qFatal("no button %s", objectName);
    return found;
}

QCheckBox* PanelHarness::check(const char* objectName) const {
    panel->buildWindows();
    auto* found = panel->findChild<QCheckBox*>(QString::fromLatin1(objectName));
    if (!found)
        qFatal("no check box %s", objectName);
    return found;
}

QComboBox* PanelHarness::modeCombo() const {
    panel->buildWindows();
    auto* found = panel->findChild<QComboBox*>(QStringLiteral("lcMode"));
    if (!found)
        qFatal("no combo box");
    return found;
}

void PanelHarness::commit(const char* id, double value) const {
    spin(id)->setValue(value);
}

void PanelHarness::setLanguage(int language, const char* localeName) const {
    panel->setLanguage(language, QLocale(QString::fromLatin1(localeName)));
}

QString loc(const QLocale& locale, double value) {
    return locale.toString(value, 'g', 6);
}
