#pragma once

#include "coil/AccurateTarget.h"
#include "coil/CoilGeometry.h"
#include "coil/InverseSolver.h"
#include "coil/Winding.h"
#include "i18n/UnitText.h"
#include "project/ProjectDocument.h"

#include <QLocale>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class QAbstractSpinBox;

class QCheckBox;
class QComboBox;
class QDialog;
class NumberSpinBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class FrequencyWork;
class ToolWindow;

// The three calculation tools, each in its own non-modal window. The panel
// itself is an invisible child of the main window. The windows are built when
// first needed (shown, asked for, evaluated for a report): until then the
// panel keeps the settings, language and coil it is given, and the windows
// start from them.
class ToolsPanel : public QWidget {
    Q_OBJECT
public:
    ToolsPanel(std::function<void()> toolsChanged,
               std::function<void(const coil::InverseResult&)> inverseApplied, QWidget* parent);

    // Builds the tool windows now, unless they are built already.
    void buildWindows();
    bool isBuilt() const { return windows[0] != nullptr; }

    void showTool(int index);
    void setLanguage(int language, const QLocale& locale);

    void setSelectedCoil(const coil::CoilGeometry& geometry, bool singleLayer,
                         const std::optional<coil::LayerResult>& row);
    coil::ToolSettings toolSettings() const;
    void applyToolSettings(const coil::ToolSettings& settings);
    // Refills the results of built windows; nothing to do before.
    void evaluate();
    QString reportSection();
    // Completes the engine work the tools are waiting for (self-capacitance,
    // R_ac and Q), so that no result reads "computing"; for the report.
    void finishFrequencyWork();

    // The accurate inductance of a winding the turns tool found, given by the owner;
    // none while it is still being computed.
    std::function<std::optional<double>(const coil::InverseResult&)> accurateInductance;

    // Self-check on a fixed coil; writes "strumento-0/1/2.png" into directory.
    bool verifyTools(const QString& directory);

    // The tool window of index 0..2 (nullptr otherwise), built if need be.
    QDialog* toolWindow(int index);

signals:
    // The windows have just been built (once), with their texts and values.
    void built();
    // A tool's number field turned down the committed text.
    void numberRefused(QAbstractSpinBox* field, const QString& text);

private:
    // Inductance found by the LC tool, shared with the reactance tool.
    struct LcInductance {
        bool available = false;
        double henry = 0.0;
    };
    // The selected coil's self-capacitance as the LC tool adds it.
    struct SelfCapacitance {
        bool used = false;   // asked for and applicable
        bool known = false;  // used and computed
        double pf = 0.0;     // when known
        QString waitingText; // used but not known: computing, or why not
    };

    void setTexts();
    void buildInverseTool();
    void buildLcTool();
    void buildLossTool();
    NumberSpinBox* addNumberInput(QFormLayout* form, const char* id, double minimum, double maximum,
                                  int decimals, double initial, QWidget* beside = nullptr);
    QCheckBox* addCheckRow(QFormLayout* form, const char* id, bool checked);
    // A labelled choice of `choices` entries, their texts set with the language.
    QComboBox* addChoiceRow(QFormLayout* form, const char* labelId, const char* choiceId,
                            int choices);
    QLabel* addResultLabel(QVBoxLayout* layout, const char* objectName);
    QPushButton* addButton(QVBoxLayout* layout, const char* objectName);
    QLabel* addNoteLabel(QVBoxLayout* layout, const char* objectName);

    void onInputChanged();
    void onTargetUnitChanged();
    void onApplyInverse();
    void onTransferInductance();

    void evaluateInverse();
    LcInductance evaluateLc();
    void evaluateTuning(const LcInductance& inductance, const SelfCapacitance& self);
    void evaluateLoss(const LcInductance& inductance);
    void evaluateAccurateTarget(double target);
    SelfCapacitance selfCapacitance();
    QString lossAtFrequencyText();

    // The target in uH whichever unit the field shows; setting it keeps a
    // value from a file whole in either unit.
    double targetMicrohenry() const;
    void setTargetMicrohenry(double microhenry);
    void showTargetIn(bool millihenry);
    std::optional<coil::AccurateTarget> accurateTarget(double targetUh) const;
    QString unitValue(double value, Unit unit, int digits,
                      TrailingZeros zeros = TrailingZeros::Drop) const;
    bool selfCapacitanceAsked() const;
    const char* lcNoteId() const;
    const char* lossNoteId() const;

    void showResult(QLabel* label, const QString& result) const;
    QString text(const char* id) const;
    QString loc(double value) const;
    QString loc8(double value) const;

    std::array<ToolWindow*, 3> windows{};
    // The settings while the windows are not built.
    coil::ToolSettings unbuiltSettings;
    int language = 0;
    bool updating = false;
    bool singleLayer = false;
    bool hasCoil = false;
    QLocale locale{QStringLiteral("it_IT")};
    coil::CoilGeometry geometry{25.0, 25.0, 16.0, 1.0, 1.06};
    coil::LayerResult row{};
    std::function<void()> toolsChanged;
    std::function<void(const coil::InverseResult&)> inverseApplied;

    FrequencyWork* frequencyWork = nullptr;
    bool targetShownInMillihenry = false;
    // A target set in uH and the mH value the field shows for it.
    std::optional<std::pair<double, double>> keptTarget;

    QFormLayout* lcForm = nullptr;
    QFormLayout* lossForm = nullptr;
    NumberSpinBox* targetSpin = nullptr;
    QLabel* targetLabel = nullptr;
    QComboBox* targetUnitCombo = nullptr;
    QComboBox* targetModelCombo = nullptr;
    QCheckBox* selfCapacitanceCheck = nullptr;
    QCheckBox* lossAtFrequencyCheck = nullptr;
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
