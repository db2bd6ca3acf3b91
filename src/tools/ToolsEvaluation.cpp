// Evaluation of the three tools and the hand-over actions of ToolsPanel.
#include "tools/ToolsPanel.h"

#include "coil/AccurateInductance.h"
#include "coil/AccurateTarget.h"
#include "coil/CircuitFormulas.h"
#include "coil/InverseSolver.h"
#include "i18n/LineBreaks.h"
#include "i18n/NumberText.h"
#include "session/FrequencyRefusal.h"
#include "session/FrequencyTexts.h"
#include "tools/FrequencyWork.h"
#include "tools/NumberSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {

// Display units to SI and back.
constexpr double PER_MICRO = 1e-6;
constexpr double PER_PICO = 1e-12;
constexpr double MICRO = 1e6;
constexpr double PICO = 1e12;
constexpr double KILO = 1000.0;
// The target field's range in uH, whichever unit it shows.
constexpr double TARGET_MINIMUM_UH = 1e-6;
constexpr double TARGET_MAXIMUM_UH = 1e12;
constexpr int TARGET_DECIMALS_UH = 6;
constexpr int TARGET_DECIMALS_MH = 9;
// Significant digits of the values the frequency engine gives.
constexpr int INDUCTANCE_DIGITS = 6;
constexpr int ENGINE_DIGITS = 4;
constexpr int SELF_CAPACITANCE_DIGITS = 3;

enum LcMode { FrequencyFromLc = 0, CapacitanceFromLf = 1, InductanceFromCf = 2 };

coil::WindingMode windingMode(bool singleLayer) {
    return singleLayer ? coil::WindingMode::SingleLayer : coil::WindingMode::Multilayer;
}

} // namespace

void ToolsPanel::setSelectedCoil(const coil::CoilGeometry& newGeometry, bool newSingleLayer,
                                 const std::optional<coil::LayerResult>& selectedRow) {
    geometry = newGeometry;
    singleLayer = newSingleLayer;
    hasCoil = selectedRow.has_value();
    // Without a row the previous copy stays, unused.
    if (selectedRow)
        row = *selectedRow;
    evaluate();
}

double ToolsPanel::targetMicrohenry() const {
    const double shown = targetSpin->preciseValue();
    if (!targetShownInMillihenry)
        return shown;
    if (keptTarget && keptTarget->second == shown)
        return keptTarget->first;
    // A value typed in mH, to the field's resolution in uH.
    return std::round(shown * 1e9) / 1e6;
}

void ToolsPanel::setTargetMicrohenry(double microhenry) {
    if (!targetShownInMillihenry) {
        keptTarget.reset();
        targetSpin->setPreciseValue(microhenry);
        return;
    }
    targetSpin->setPreciseValue(microhenry / KILO);
    keptTarget = std::pair{microhenry, targetSpin->preciseValue()};
}

void ToolsPanel::showTargetIn(bool millihenry) {
    const double microhenry = targetMicrohenry();
    const bool previous = std::exchange(updating, true);
    targetShownInMillihenry = millihenry;
    targetUnitCombo->setCurrentIndex(millihenry ? 1 : 0);
    // Decimals before the range, so the range is not rounded to the old decimals.
    targetSpin->setDecimals(millihenry ? TARGET_DECIMALS_MH : TARGET_DECIMALS_UH);
    targetSpin->setRange(millihenry ? TARGET_MINIMUM_UH / KILO : TARGET_MINIMUM_UH,
                         millihenry ? TARGET_MAXIMUM_UH / KILO : TARGET_MAXIMUM_UH);
    setTargetMicrohenry(microhenry);
    targetLabel->setText(runningText(text(millihenry ? "targetLmH" : "targetL")));
    updating = previous;
}

void ToolsPanel::onTargetUnitChanged() {
    if (updating)
        return;
    showTargetIn(targetUnitCombo->currentIndex() == 1);
    onInputChanged();
}

coil::ToolSettings ToolsPanel::toolSettings() const {
    if (!isBuilt())
        return unbuiltSettings;
    coil::ToolSettings t;
    t.targetMicrohenry = targetMicrohenry();
    t.lcMode = lcModeCombo->currentIndex();
    t.useSelectedL = selectedLCheck->isChecked();
    t.useSelectedR = selectedRCheck->isChecked();
    t.manualMicrohenry = manualLSpin->preciseValue();
    t.capacitancePf = capacitorSpin->preciseValue();
    t.frequencyKhz = frequencySpin->preciseValue();
    t.minimumCapPf = cminSpin->preciseValue();
    t.maximumCapPf = cmaxSpin->preciseValue();
    t.additionalCapPf = additionalSpin->preciseValue();
    t.reactanceHz = reactFrequencySpin->preciseValue();
    t.currentMa = currentSpin->preciseValue();
    t.manualOhms = manualRSpin->preciseValue();
    t.targetAccurate = targetModelCombo->currentIndex() == 1;
    t.targetMillihenry = targetShownInMillihenry;
    t.lcSelfCapacitance = selfCapacitanceCheck->isChecked();
    t.lossAtFrequency = lossAtFrequencyCheck->isChecked();
    return t;
}

void ToolsPanel::applyToolSettings(const coil::ToolSettings& t) {
    if (!isBuilt()) {
        // As the mode picker would keep it.
        unbuiltSettings = t;
        unbuiltSettings.lcMode = std::clamp(t.lcMode, int(FrequencyFromLc), int(InductanceFromCf));
        return;
    }
    const bool previous = std::exchange(updating, true);
    showTargetIn(t.targetMillihenry);
    setTargetMicrohenry(t.targetMicrohenry);
    targetModelCombo->setCurrentIndex(t.targetAccurate ? 1 : 0);
    selfCapacitanceCheck->setChecked(t.lcSelfCapacitance);
    lossAtFrequencyCheck->setChecked(t.lossAtFrequency);
    lcModeCombo->setCurrentIndex(std::clamp(t.lcMode, 0, lcModeCombo->count() - 1));
    selectedLCheck->setChecked(t.useSelectedL);
    selectedRCheck->setChecked(t.useSelectedR);
    manualLSpin->setPreciseValue(t.manualMicrohenry);
    capacitorSpin->setPreciseValue(t.capacitancePf);
    frequencySpin->setPreciseValue(t.frequencyKhz);
    cminSpin->setPreciseValue(t.minimumCapPf);
    cmaxSpin->setPreciseValue(t.maximumCapPf);
    additionalSpin->setPreciseValue(t.additionalCapPf);
    reactFrequencySpin->setPreciseValue(t.reactanceHz);
    currentSpin->setPreciseValue(t.currentMa);
    manualRSpin->setPreciseValue(t.manualOhms);
    updating = previous;
    evaluate();
}

void ToolsPanel::onInputChanged() {
    if (updating)
        return;
    if (toolsChanged)
        toolsChanged();
    evaluate();
}

void ToolsPanel::onApplyInverse() {
    std::optional<coil::InverseResult> result;
    try {
        if (targetModelCombo->currentIndex() == 1) {
            if (const auto found = accurateTarget(targetMicrohenry()))
                result = found->winding;
        } else
            result = coil::turnsForTarget(geometry, windingMode(singleLayer), targetMicrohenry());
    } catch (const std::exception&) {
        return;
    }
    if (result && result->inRange && inverseApplied)
        inverseApplied(*result);
}

std::optional<coil::AccurateTarget> ToolsPanel::accurateTarget(double target) const {
    return coil::turnsForAccurateTarget(
        geometry, windingMode(singleLayer), target,
        [this](int layers, int turns) -> std::optional<double> {
            // The owner's values, computed off the GUI thread; without an owner, at once.
            if (accurateInductance) {
                coil::InverseResult winding;
                winding.layers = layers;
                winding.totalTurns = turns;
                return accurateInductance(winding);
            }
            return singleLayer ? coil::accurateSingleLayerUh(geometry, turns)
                               : coil::accurateMultilayerUh(geometry, layers);
        });
}

void ToolsPanel::onTransferInductance() {
    double microhenry = 0.0;
    try {
        const double capacitance =
            (capacitorSpin->preciseValue() + additionalSpin->preciseValue()) * PER_PICO;
        microhenry =
            coil::inductanceForResonance(capacitance, frequencySpin->preciseValue() * KILO) * MICRO;
    } catch (const std::exception&) {
        return;
    }
    if (microhenry < TARGET_MINIMUM_UH || microhenry > TARGET_MAXIMUM_UH)
        return;
    // A user-visible change: notifies the owner and re-evaluates.
    keptTarget.reset();
    targetSpin->setValue(targetShownInMillihenry ? microhenry / KILO : microhenry);
    showTool(0);
}

void ToolsPanel::showResult(QLabel* label, const QString& result) const {
    // The windows are narrow: a wrapped line must not part a number from its unit.
    label->setText(runningText(result));
}

void ToolsPanel::evaluate() {
    if (!isBuilt())
        return;
    evaluateInverse();
    const LcInductance inductance = evaluateLc();
    evaluateLoss(inductance);
    // The notes say what the results include.
    if (auto* note = findChild<QLabel*>(QStringLiteral("lcNote")))
        note->setText(runningText(text(lcNoteId())));
    if (auto* note = findChild<QLabel*>(QStringLiteral("lossNote")))
        note->setText(runningText(text(lossNoteId())));
}

bool ToolsPanel::selfCapacitanceAsked() const {
    // The selected coil's own capacitance, for an L that is the selected coil's.
    return selfCapacitanceCheck->isChecked() && selectedLCheck->isChecked() &&
           lcModeCombo->currentIndex() != InductanceFromCf;
}

const char* ToolsPanel::lcNoteId() const {
    return selfCapacitanceAsked() ? "lcNoteSelfC" : "lcNote";
}

const char* ToolsPanel::lossNoteId() const {
    return lossAtFrequencyCheck->isChecked() ? "lossNoteAc" : "lossNote";
}

void ToolsPanel::evaluateInverse() {
    applyButton->setEnabled(false);
    const double target = targetMicrohenry();
    if (targetModelCombo->currentIndex() == 1) {
        evaluateAccurateTarget(target);
        return;
    }
    coil::InverseResult r;
    try {
        r = coil::turnsForTarget(geometry, windingMode(singleLayer), target);
    } catch (const std::exception&) {
        showResult(inverseResultLabel, text("invalidGeometry"));
        return;
    }
    QString rangeText;
    if (!r.inRange)
        rangeText =
            QLatin1Char('\n') +
            text("inverseRange").arg(loc(r.minimumInductanceUh), loc(r.maximumInductanceUh));
    const double deviationPercent = (r.inductanceUh / target - 1.0) * 100.0;
    const double outerDiameterMm = geometry.formerMm + 2.0 * r.layers * geometry.insulatedMm;
    QString accurateText;
    if (accurateInductance) {
        const std::optional<double> accurate = accurateInductance(r);
        accurateText = QLatin1Char('\n') +
                       (accurate ? text("accurateInverse")
                                       .arg(loc(*accurate), loc((*accurate / target - 1.0) * 100.0))
                                 : text("accuratePending"));
    }
    showResult(inverseResultLabel,
               text("inverseResult")
                       .arg(QString::number(r.totalTurns), QString::number(r.layers),
                            loc(r.inductanceUh), loc(deviationPercent), loc(outerDiameterMm)) +
                   accurateText + rangeText);
    applyButton->setEnabled(r.inRange);
}

void ToolsPanel::evaluateAccurateTarget(double target) {
    std::optional<coil::AccurateTarget> found;
    try {
        found = accurateTarget(target);
    } catch (const std::exception&) {
        showResult(inverseResultLabel, text("invalidGeometry"));
        return;
    }
    if (!found) {
        // The owner's accurate column is still being computed; it re-evaluates.
        showResult(inverseResultLabel, text("accurateTargetPending"));
        return;
    }
    const coil::InverseResult& w = found->winding;
    const auto henry = [this](double microhenry) {
        return unitValue(microhenry * PER_MICRO, Unit::Henry, INDUCTANCE_DIGITS);
    };
    QString result =
        text("accurateTargetResult")
            .arg(QString::number(w.totalTurns), QString::number(w.layers), henry(found->accurateUh),
                 loc((found->accurateUh / target - 1.0) * 100.0), henry(w.inductanceUh),
                 loc(geometry.formerMm + 2.0 * w.layers * geometry.insulatedMm));
    if (!found->inRange)
        result += QLatin1Char('\n') +
                  text("accurateTargetRange")
                      .arg(henry(found->minimumAccurateUh), henry(found->maximumAccurateUh));
    showResult(inverseResultLabel, result);
    applyButton->setEnabled(found->inRange);
}

ToolsPanel::SelfCapacitance ToolsPanel::selfCapacitance() {
    SelfCapacitance c;
    c.used = selfCapacitanceAsked() && hasCoil;
    if (!c.used)
        return c;
    const int count = singleLayer ? row.totalTurns : row.layers;
    const FrequencyWork::Outcome outcome =
        frequencyWork->selfResonance({geometry, singleLayer, count});
    switch (outcome.state) {
    case FrequencyWork::Outcome::Pending:
        c.waitingText = text("lcSelfCPending");
        break;
    case FrequencyWork::Outcome::Refused:
        c.waitingText =
            text("lcSelfCRefused")
                .arg(frequencyRefusalText(QString::fromStdString(outcome.refusal), language));
        break;
    case FrequencyWork::Outcome::Known:
        // A tank capacitor across a coil with one end at ground sees the grounded value.
        c.known = true;
        c.pf = outcome.resonance->groundedPf;
        break;
    }
    return c;
}

ToolsPanel::LcInductance ToolsPanel::evaluateLc() {
    const int mode = lcModeCombo->currentIndex();
    const bool useSelected = selectedLCheck->isChecked();
    lcForm->setRowVisible(manualLSpin, mode != InductanceFromCf && !useSelected);
    lcForm->setRowVisible(selectedLCheck, mode != InductanceFromCf);
    lcForm->setRowVisible(selfCapacitanceCheck, mode != InductanceFromCf && useSelected);
    lcForm->setRowVisible(capacitorSpin, mode != CapacitanceFromLf);
    lcForm->setRowVisible(frequencySpin, mode != FrequencyFromLc);
    transferButton->setVisible(mode == InductanceFromCf);
    transferButton->setEnabled(false);

    const double additionalPf = additionalSpin->preciseValue();
    const double totalPf = capacitorSpin->preciseValue() + additionalPf;
    const double frequencyKhz = frequencySpin->preciseValue();
    const SelfCapacitance self = selfCapacitance();
    const auto farad = [this](double picofarad, int digits) {
        return unitValue(picofarad * PER_PICO, Unit::Farad, digits);
    };
    const auto selfLine = [&](double externalPf) {
        return QLatin1Char('\n') + text("lcSelfCUsed")
                                       .arg(farad(externalPf, INDUCTANCE_DIGITS),
                                            farad(self.pf, SELF_CAPACITANCE_DIGITS));
    };
    LcInductance inductance;
    try {
        if (mode != InductanceFromCf) {
            if (useSelected) {
                inductance.available = hasCoil;
                inductance.henry = row.inductanceUh * PER_MICRO;
            } else {
                inductance.available = true;
                inductance.henry = manualLSpin->preciseValue() * PER_MICRO;
            }
            const double microhenry = inductance.henry * MICRO;
            if (!inductance.available) {
                showResult(lcResultLabel, text("noCoil"));
            } else if (self.used && !self.known) {
                // Never a result without the capacitance the user asked to include.
                showResult(lcResultLabel, self.waitingText);
            } else if (mode == FrequencyFromLc) {
                const double hertz =
                    coil::resonanceFrequency(inductance.henry, (totalPf + self.pf) * PER_PICO);
                showResult(lcResultLabel, text("frequencyResult")
                                                  .arg(loc(microhenry), loc(totalPf + self.pf),
                                                       loc(hertz / KILO)) +
                                              (self.used ? selfLine(totalPf) : QString()));
            } else {
                const double requiredPf =
                    coil::capacitanceForResonance(inductance.henry, frequencyKhz * KILO) * PICO;
                const double externalPf = requiredPf - additionalPf - self.pf;
                if (externalPf <= 0.0)
                    showResult(lcResultLabel, text("noExternalC"));
                else
                    showResult(lcResultLabel,
                               text("capResult")
                                       .arg(loc(microhenry), loc(frequencyKhz), loc(externalPf),
                                            loc(additionalPf)) +
                                   (self.used ? selfLine(externalPf + additionalPf) : QString()));
            }
        } else {
            inductance.henry =
                coil::inductanceForResonance(totalPf * PER_PICO, frequencyKhz * KILO);
            inductance.available = true;
            const double microhenry = inductance.henry * MICRO;
            showResult(
                lcResultLabel,
                text("inductanceResult").arg(loc(microhenry), loc(frequencyKhz), loc(totalPf)));
            transferButton->setEnabled(microhenry >= TARGET_MINIMUM_UH &&
                                       microhenry <= TARGET_MAXIMUM_UH);
        }
    } catch (const std::exception&) {
        // An L the formulas reject is no L for the tuning and reactance either.
        showResult(lcResultLabel, text("noCoil"));
        inductance.available = false;
    }
    if (self.used && !self.known && inductance.available)
        showResult(tuningResultLabel, self.waitingText);
    else
        evaluateTuning(inductance, self);
    return inductance;
}

void ToolsPanel::evaluateTuning(const LcInductance& inductance, const SelfCapacitance& self) {
    if (!inductance.available) {
        showResult(tuningResultLabel, text("noCoil"));
        return;
    }
    const double minimumPf = cminSpin->preciseValue();
    const double maximumPf = cmaxSpin->preciseValue();
    if (minimumPf > maximumPf) {
        showResult(tuningResultLabel, text("badCapRange"));
        return;
    }
    const double additionalPf = additionalSpin->preciseValue() + self.pf;
    try {
        // The largest capacitance gives the lowest frequency, which comes first.
        const double lowHz =
            coil::resonanceFrequency(inductance.henry, (maximumPf + additionalPf) * PER_PICO);
        const double highHz =
            coil::resonanceFrequency(inductance.henry, (minimumPf + additionalPf) * PER_PICO);
        QString result =
            text("tuningResult")
                .arg(loc(lowHz / KILO), loc(highHz / KILO), loc(inductance.henry * MICRO));
        if (self.used) {
            const double fixedPf = additionalPf - self.pf;
            result += QLatin1Char('\n') +
                      text("lcSelfCUsed")
                          .arg(unitValue((minimumPf + fixedPf) * PER_PICO, Unit::Farad,
                                         INDUCTANCE_DIGITS) +
                                   QChar(0x2013) +
                                   unitValue((maximumPf + fixedPf) * PER_PICO, Unit::Farad,
                                             INDUCTANCE_DIGITS),
                               unitValue(self.pf * PER_PICO, Unit::Farad, SELF_CAPACITANCE_DIGITS));
        }
        showResult(tuningResultLabel, result);
    } catch (const std::exception&) {
        showResult(tuningResultLabel, text("noCoil"));
    }
}

void ToolsPanel::evaluateLoss(const LcInductance& inductance) {
    const bool useSelected = selectedRCheck->isChecked();
    lossForm->setRowVisible(manualRSpin, !useSelected);
    const bool resistanceAvailable = useSelected ? hasCoil : true;

    QString reactance = text("noCoil");
    if (inductance.available) {
        const double hertz = reactFrequencySpin->preciseValue();
        try {
            const double ohms = coil::inductiveReactance(inductance.henry, hertz);
            reactance =
                text("reactanceResult").arg(loc(inductance.henry * MICRO), loc(hertz), loc(ohms));
        } catch (const std::exception&) {
        }
    }

    QString dc = text("noCoil");
    if (resistanceAvailable) {
        const double ohms = useSelected ? row.resistanceOhm : manualRSpin->preciseValue();
        const double milliampere = currentSpin->preciseValue();
        try {
            const auto [volts, watts] = coil::dcLoss(milliampere / KILO, ohms);
            dc = text("dcResult").arg(loc(ohms), loc(milliampere), loc(volts), loc(watts));
        } catch (const std::exception&) {
        }
    }
    QString result = reactance + QLatin1Char('\n') + dc;
    if (lossAtFrequencyCheck->isChecked())
        result += QLatin1Char('\n') + lossAtFrequencyText();
    showResult(lossResultLabel, result);
}

QString ToolsPanel::lossAtFrequencyText() {
    if (!hasCoil)
        return text("noCoil");
    const double hertz = reactFrequencySpin->preciseValue();
    const QString frequency = unitValue(hertz, Unit::Hertz, ENGINE_DIGITS);
    if (!(hertz > 0.0))
        return text("acRefused").arg(frequency, text("refusalZeroFrequency"));
    const int count = singleLayer ? row.totalTurns : row.layers;
    const FrequencyWork::Outcome outcome =
        frequencyWork->atFrequency({geometry, singleLayer, count}, hertz);
    switch (outcome.state) {
    case FrequencyWork::Outcome::Pending:
        return text("acPending").arg(frequency);
    case FrequencyWork::Outcome::Refused:
        return text("acRefused")
            .arg(frequency,
                 frequencyRefusalText(QString::fromStdString(outcome.refusal), language));
    case FrequencyWork::Outcome::Known:
        break;
    }
    const coil::AtFrequency& at = *outcome.at;
    // At and above the grounded self-resonance the terminals look capacitive.
    if (hertz >= outcome.resonance->groundedHz)
        return text("acPastResonance")
            .arg(frequency, unitValue(outcome.resonance->groundedHz, Unit::Hertz, ENGINE_DIGITS));
    return text("acResult")
        .arg(frequency, unitValue(at.resistanceOhm, Unit::Ohm, ENGINE_DIGITS),
             qualityText(at.q, language),
             unitValue(at.inductanceUh * PER_MICRO, Unit::Henry, ENGINE_DIGITS));
}

void ToolsPanel::finishFrequencyWork() {
    // The work is what the built tools ask for.
    buildWindows();
    // Each answer may let the tools ask for the next (the C_s, then R_ac).
    for (int round = 0; round < 4 && !frequencyWork->idle(); ++round) {
        frequencyWork->finishNow();
        evaluate();
    }
}
