#pragma once

#include "coil/CoilGeometry.h"
#include "coil/InverseSolver.h"
#include "coil/Winding.h"
#include "project/ProjectDocument.h"

#include <QLocale>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAbstractSpinBox;

class QCheckBox;
class QComboBox;
class QDialog;
class NumberSpinBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ToolWindow;

// The three calculation tools, each in its own non-modal window. The panel
// itself is an invisible child of the main window.
class ToolsPanel : public QWidget {
    Q_OBJECT
public:
    ToolsPanel(std::function<void()> toolsChanged,
               std::function<void(const coil::InverseResult&)> inverseApplied, QWidget* parent);

    void showTool(int index);
    void setLanguage(int language, const QLocale& locale);

    void setSelectedCoil(const coil::CoilGeometry& geometry, bool singleLayer,
                         const std::optional<coil::LayerResult>& row);
    coil::ToolSettings toolSettings() const;
    void applyToolSettings(const coil::ToolSettings& settings);
    void evaluate();
    QString reportSection() const;

    // The accurate inductance of a winding the turns tool found, given by the owner;
    // none while it is still being computed.
    std::function<std::optional<double>(const coil::InverseResult&)> accurateInductance;

    // Self-check on a fixed coil; writes "strumento-0/1/2.png" into directory.
    bool verifyTools(const QString& directory);

    // The tool window of index 0..2 (nullptr otherwise).
    QDialog* toolWindow(int index) const;

signals:
    // A tool's number field turned down the committed text.
    void numberRefused(QAbstractSpinBox* field, const QString& text);

private:
    // Inductance found by the LC tool, shared with the reactance tool.
    struct LcInductance {
        bool available = false;
        double henry = 0.0;
    };

    void buildInverseTool();
    void buildLcTool();
    void buildLossTool();
    NumberSpinBox* addNumberInput(QFormLayout* form, const char* id, double minimum, double maximum,
                                  int decimals, double initial);
    QLabel* addResultLabel(QVBoxLayout* layout, const char* objectName);
    QPushButton* addButton(QVBoxLayout* layout, const char* objectName);
    QLabel* addNoteLabel(QVBoxLayout* layout, const char* objectName);

    void onInputChanged();
    void onApplyInverse();
    void onTransferInductance();

    void evaluateInverse();
    LcInductance evaluateLc();
    void evaluateTuning(const LcInductance& inductance);
    void evaluateLoss(const LcInductance& inductance);

    void showResult(QLabel* label, const QString& result) const;
    QString text(const char* id) const;
    QString loc(double value) const;
    QString loc8(double value) const;

    std::array<ToolWindow*, 3> windows{};
    int language = 0;
    bool updating = false;
    bool singleLayer = false;
    bool hasCoil = false;
    QLocale locale{QStringLiteral("it_IT")};
    coil::CoilGeometry geometry{25.0, 25.0, 16.0, 1.0, 1.06};
    coil::LayerResult row{};
    std::function<void()> toolsChanged;
    std::function<void(const coil::InverseResult&)> inverseApplied;

    QFormLayout* lcForm = nullptr;
    QFormLayout* lossForm = nullptr;
    NumberSpinBox* targetSpin = nullptr;
    QComboBox* lcModeCombo = nullptr;
    QCheckBox* selectedLCheck = nullptr;
    NumberSpinBox* manualLSpin = nullptr;
    NumberSpinBox* capacitorSpin = nullptr;
    NumberSpinBox* frequencySpin = nullptr;
    NumberSpinBox* additionalSpin = nullptr;
    NumberSpinBox* cminSpin = nullptr;
    NumberSpinBox* cmaxSpin = nullptr;
    NumberSpinBox* reactFrequencySpin = nullptr;
    QCheckBox* selectedRCheck = nullptr;
    NumberSpinBox* manualRSpin = nullptr;
    NumberSpinBox* currentSpin = nullptr;

    QLabel* inverseResultLabel = nullptr;
    QLabel* lcResultLabel = nullptr;
    QLabel* tuningResultLabel = nullptr;
    QLabel* lossResultLabel = nullptr;
    QPushButton* applyButton = nullptr;
    QPushButton* transferButton = nullptr;
    QPushButton* lcSettingsButton = nullptr;
};
