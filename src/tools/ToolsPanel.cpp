#include "tools/ToolsPanel.h"

#include "i18n/LineBreaks.h"
#include "i18n/NumberText.h"
#include "i18n/TextTables.h"
#include "tools/FrequencyWork.h"
#include "tools/NumberSpinBox.h"
#include "tools/ToolWindow.h"
#include "uikit/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr const char* TITLE_IDS[] = {"inverseTitle", "lcTitle", "lossTitle"};
constexpr int WINDOW_HEIGHTS[] = {440, 740, 600};
constexpr int SPIN_MINIMUM_WIDTH = 180;
// Keeps short labels on one line beside the wide spin boxes.
constexpr int LABEL_MINIMUM_WIDTH = 200;

const char* const RESULT_STYLE =
    "background:#f1f6f8;padding:12px;border:1px solid #e2ebef;border-radius:8px;";

// Labels whose text is the text of their own object name.
constexpr const char* LABEL_IDS[] = {"targetL",   "inverseNote",  "solveFor",       "manualL",
                                     "capacitor", "frequencyKhz", "additionalC",    "cmin",
                                     "cmax",      "lcNote",       "reactFrequency", "manualR",
                                     "dcCurrent", "lossNote"};

constexpr const char* MODE_IDS[] = {"solveF", "solveC", "solveL"};
constexpr const char* TARGET_MODEL_IDS[] = {"targetWheeler", "targetAccurateL"};

QFormLayout* newForm(QVBoxLayout* layout) {
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addLayout(form);
    return form;
}

} // namespace

ToolsPanel::ToolsPanel(std::function<void()> toolsChanged,
                       std::function<void(const coil::InverseResult&)> inverseApplied,
                       QWidget* parent)
    : QWidget(parent)
    , toolsChanged(std::move(toolsChanged))
    , inverseApplied(std::move(inverseApplied)) {
    frequencyWork = new FrequencyWork(this);
    frequencyWork->changed = [this] { evaluate(); };
    hide();
}

void ToolsPanel::buildWindows() {
    if (isBuilt())
        return;
    for (int i = 0; i < 3; ++i)
        windows[i] = new ToolWindow(TITLE_IDS[i], WINDOW_HEIGHTS[i], this);
    buildInverseTool();
    buildLcTool();
    buildLossTool();
    const bool previous = std::exchange(updating, true);
    setTexts();
    updating = previous;
    // Evaluates as well.
    applyToolSettings(unbuiltSettings);
    emit built();
}

NumberSpinBox* ToolsPanel::addNumberInput(QFormLayout* form, const char* id, double minimum,
                                          double maximum, int decimals, double initial,
                                          QWidget* beside) {
    auto* parent = form->parentWidget();
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(id));
    label->setWordWrap(true);
    label->setMinimumWidth(LABEL_MINIMUM_WIDTH);
    auto* spin = new NumberSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(id));
    spin->setDecimals(decimals);
    spin->setRange(minimum, maximum);
    spin->setValue(initial);
    spin->setMinimumWidth(SPIN_MINIMUM_WIDTH);
    // Report a typed value once, when the edit is committed.
    spin->setKeyboardTracking(false);
    if (beside) {
        // The field and what belongs to it (its unit) on one row.
        auto* field = new QWidget(parent);
        auto* row = new QHBoxLayout(field);
        row->setContentsMargins(0, 0, 0, 0);
        spin->setParent(field);
        beside->setParent(field);
        row->addWidget(spin, 1);
        row->addWidget(beside);
        form->addRow(label, field);
    } else {
        form->addRow(label, spin);
    }
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this] { onInputChanged(); });
    connect(spin, &NumberSpinBox::refused, this,
            [this, spin](const QString& text) { emit numberRefused(spin, text); });
    return spin;
}

QCheckBox* ToolsPanel::addCheckRow(QFormLayout* form, const char* id, bool checked) {
    auto* check = new QCheckBox(form->parentWidget());
    check->setObjectName(QString::fromLatin1(id));
    check->setChecked(checked);
    form->addRow(check);
    connect(check, &QCheckBox::toggled, this, [this] { onInputChanged(); });
    return check;
}

QComboBox* ToolsPanel::addChoiceRow(QFormLayout* form, const char* labelId, const char* choiceId,
                                    int choices) {
    auto* label = new QLabel(form->parentWidget());
    label->setObjectName(QString::fromLatin1(labelId));
    label->setWordWrap(true);
    label->setMinimumWidth(LABEL_MINIMUM_WIDTH);
    auto* combo = new QComboBox(form->parentWidget());
    combo->setObjectName(QString::fromLatin1(choiceId));
    for (int i = 0; i < choices; ++i)
        combo->addItem(QString());
    form->addRow(label, combo);
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { onInputChanged(); });
    return combo;
}

QLabel* ToolsPanel::addResultLabel(QVBoxLayout* layout, const char* objectName) {
    auto* label = new QLabel(layout->parentWidget());
    label->setObjectName(QString::fromLatin1(objectName));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(QString::fromLatin1(RESULT_STYLE));
    layout->addWidget(label);
    return label;
}

QPushButton* ToolsPanel::addButton(QVBoxLayout* layout, const char* objectName) {
    auto* button = new QPushButton(layout->parentWidget());
    button->setObjectName(QString::fromLatin1(objectName));
    layout->addWidget(button);
    return button;
}

QLabel* ToolsPanel::addNoteLabel(QVBoxLayout* layout, const char* objectName) {
    auto* label = new QLabel(layout->parentWidget());
    label->setObjectName(QString::fromLatin1(objectName));
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

void ToolsPanel::buildInverseTool() {
    QVBoxLayout* layout = windows[0]->contentLayout();
    auto* form = newForm(layout);
    QWidget* group = layout->parentWidget();
    targetUnitCombo = new QComboBox(group);
    targetUnitCombo->setObjectName(QStringLiteral("targetUnit"));
    targetUnitCombo->addItem(QStringLiteral("\u00B5H"));
    targetUnitCombo->addItem(QStringLiteral("mH"));
    targetSpin = addNumberInput(form, "targetL", 1e-6, 1e12, 6, 100.0, targetUnitCombo);
    targetLabel = qobject_cast<QLabel*>(form->labelForField(targetSpin->parentWidget()));
    connect(targetUnitCombo, &QComboBox::currentIndexChanged, this,
            [this] { onTargetUnitChanged(); });

    targetModelCombo = addChoiceRow(form, "targetModel", "targetModelChoice", 2);
    inverseResultLabel = addResultLabel(layout, "inverseResult");
    applyButton = addButton(layout, "applyInverse");
    connect(applyButton, &QPushButton::clicked, this, [this] { onApplyInverse(); });
    addNoteLabel(layout, "inverseNote");
}

void ToolsPanel::buildLcTool() {
    QVBoxLayout* layout = windows[1]->contentLayout();
    lcForm = newForm(layout);

    lcModeCombo = addChoiceRow(lcForm, "solveFor", "lcMode", 3);

    selectedLCheck = addCheckRow(lcForm, "selectedL", true);
    selfCapacitanceCheck = addCheckRow(lcForm, "lcSelfC", false);

    manualLSpin = addNumberInput(lcForm, "manualL", 1e-6, 1e12, 6, 100.0);
    capacitorSpin = addNumberInput(lcForm, "capacitor", 0.001, 1e12, 3, 100.0);
    frequencySpin = addNumberInput(lcForm, "frequencyKhz", 1e-6, 1e9, 6, 1000.0);
    additionalSpin = addNumberInput(lcForm, "additionalC", 0.0, 1e12, 3, 0.0);
    cminSpin = addNumberInput(lcForm, "cmin", 0.001, 1e12, 3, 10.0);
    cmaxSpin = addNumberInput(lcForm, "cmax", 0.001, 1e12, 3, 500.0);

    lcResultLabel = addResultLabel(layout, "lcResult");
    tuningResultLabel = addResultLabel(layout, "tuningResult");
    transferButton = addButton(layout, "designTarget");
    connect(transferButton, &QPushButton::clicked, this, [this] { onTransferInductance(); });
    addNoteLabel(layout, "lcNote");
}

void ToolsPanel::buildLossTool() {
    QVBoxLayout* layout = windows[2]->contentLayout();
    lossForm = newForm(layout);

    reactFrequencySpin = addNumberInput(lossForm, "reactFrequency", 0.0, 1e10, 3, 1000.0);
    selectedRCheck = addCheckRow(lossForm, "selectedR", true);
    manualRSpin = addNumberInput(lossForm, "manualR", 0.0, 1e9, 4, 100.0);
    currentSpin = addNumberInput(lossForm, "dcCurrent", 0.0, 1e6, 3, 50.0);
    lossAtFrequencyCheck = addCheckRow(lossForm, "lossAtFrequency", false);

    lossResultLabel = addResultLabel(layout, "lossResult");
    lcSettingsButton = addButton(layout, "lcSettings");
    connect(lcSettingsButton, &QPushButton::clicked, this, [this] { showTool(1); });
    addNoteLabel(layout, "lossNote");
}

void ToolsPanel::showTool(int index) {
    ToolWindow* window = qobject_cast<ToolWindow*>(toolWindow(index));
    if (!window)
        return;
    // The tallest tool does not fit a laptop's screen: it opens no larger than that.
    if (!window->isVisible()) {
        const QWidget* owner = parentWidget() ? parentWidget()->window() : window;
        if (const QScreen* screen = owner->screen())
            window->resize(windowplacement::fittedSize(
                window->size(), windowplacement::ASSUMED_FRAME, screen->availableGeometry()));
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QDialog* ToolsPanel::toolWindow(int index) {
    if (index < 0 || index >= static_cast<int>(windows.size()))
        return nullptr;
    buildWindows();
    return windows[static_cast<std::size_t>(index)];
}

void ToolsPanel::setLanguage(int newLanguage, const QLocale& newLocale) {
    language = newLanguage;
    locale = newLocale;
    if (!isBuilt())
        return; // the windows are built in this language
    updating = true;
    setTexts();
    updating = false;
    evaluate();
}

void ToolsPanel::setTexts() {
    for (ToolWindow* window : windows)
        window->retranslate(language);
    for (const char* id : LABEL_IDS) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(id)))
            label->setText(runningText(text(id)));
    }
    for (int i = 0; i < 3; ++i)
        lcModeCombo->setItemText(i, text(MODE_IDS[i]));
    for (int i = 0; i < 2; ++i)
        targetModelCombo->setItemText(i, text(TARGET_MODEL_IDS[i]));
    if (auto* label = findChild<QLabel*>(QStringLiteral("targetModel")))
        label->setText(runningText(text("targetModel")));
    targetLabel->setText(runningText(text(targetShownInMillihenry ? "targetLmH" : "targetL")));
    targetUnitCombo->setToolTip(text("targetUnit"));
    targetUnitCombo->setAccessibleName(text("targetUnit"));
    selectedLCheck->setText(text("selectedL"));
    selectedRCheck->setText(text("selectedR"));
    selfCapacitanceCheck->setText(text("lcSelfC"));
    lossAtFrequencyCheck->setText(text("lossAtFrequency"));
    applyButton->setText(text("applyInverse"));
    transferButton->setText(text("designL"));
    lcSettingsButton->setText(text("lcTitle") + QStringLiteral("..."));

    for (QDoubleSpinBox* spin : findChildren<QDoubleSpinBox*>())
        spin->setLocale(locale);
}

QString ToolsPanel::text(const char* id) const {
    return uiText(id, language);
}

QString ToolsPanel::loc(double value) const {
    return localeNumber(locale, value, 'g', 6);
}

QString ToolsPanel::loc8(double value) const {
    return localeNumber(locale, value, 'g', 8);
}

QString ToolsPanel::unitValue(double value, Unit unit, int digits, TrailingZeros zeros) const {
    return unitText(locale, value, unit, digits, zeros);
}
