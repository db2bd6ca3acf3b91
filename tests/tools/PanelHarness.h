#pragma once

#include "coil/InverseSolver.h"
#include "support/PlainSpaces.h"
#include "tools/ToolsPanel.h"

#include <QLabel>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;

// A tools panel under a plain parent widget, counting the owner callbacks.
struct PanelHarness {
    PanelHarness();
    ~PanelHarness();

    QDoubleSpinBox* spin(const char* id) const;
    QLabel* label(const char* objectName) const;
    QPushButton* button(const char* objectName) const;
    QCheckBox* check(const char* objectName) const;
    QComboBox* modeCombo() const;
    // A result as composed; the spaces that hold numbers to their units read plain.
    QString result(const char* objectName) const { return plainSpaces(label(objectName)->text()); }

    // Commits a value as the user would (arrows or Enter), so handlers run.
    void commit(const char* id, double value) const;
    void setLanguage(int language, const char* localeName) const;

    std::unique_ptr<QWidget> parent;
    ToolsPanel* panel = nullptr;
    int changes = 0;
    std::vector<coil::InverseResult> applied;
};

// Same formatting as the panel's result texts.
QString loc(const QLocale& locale, double value);
