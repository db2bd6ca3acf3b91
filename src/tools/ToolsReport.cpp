// The tools' section of the manufacturing report.
#include "tools/ToolsPanel.h"

#include "i18n/LineBreaks.h"
#include "tools/NumberSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>

namespace {

// One paragraph of plain text; line breaks become <br>.
QString paragraph(const QString& text) {
    QString escaped = runningText(text).toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p>") + escaped + QStringLiteral("</p>");
}

QString heading(const char* tag, const QString& text) {
    const QString name = QString::fromLatin1(tag);
    return QLatin1Char('<') + name + QLatin1Char('>') + text.toHtmlEscaped() +
           QStringLiteral("</") + name + QLatin1Char('>');
}

} // namespace

QString ToolsPanel::reportSection() {
    buildWindows();
    const QString separator = QStringLiteral(" · ");
    const QString colon = QStringLiteral(": ");
    QString lSource;
    if (lcModeCombo->currentIndex() == 2)
        lSource = text("solveL");
    else
        lSource = selectedLCheck->isChecked() ? text("selectedL") : text("manualL");
    const QString rSource = selectedRCheck->isChecked() ? text("selectedR") : text("manualR");

    QString html;
    html += heading("h2", text("toolsTab"));
    html += heading("h3", text("inverseTitle"));
    html += paragraph(text(targetShownInMillihenry ? "targetLmH" : "targetL") + colon +
                      loc8(targetSpin->preciseValue()));
    if (targetModelCombo->currentIndex() == 1)
        html += paragraph(text("targetModel") + colon + targetModelCombo->currentText());
    html += paragraph(inverseResultLabel->text());
    html += paragraph(text("inverseNote"));
    html += heading("h3", text("lcTitle"));
    html += paragraph(lcModeCombo->currentText());
    html += paragraph(lSource);
    if (selfCapacitanceAsked())
        html += paragraph(text("lcSelfC"));
    html += paragraph(lcResultLabel->text());
    html += paragraph(text("cmin") + colon + loc8(cminSpin->preciseValue()) + separator +
                      text("cmax") + colon + loc8(cmaxSpin->preciseValue()) + separator +
                      text("additionalC") + colon + loc8(additionalSpin->preciseValue()));
    html += paragraph(tuningResultLabel->text());
    html += paragraph(text(lcNoteId()));
    html += heading("h3", text("lossTitle"));
    html += paragraph(rSource);
    if (lossAtFrequencyCheck->isChecked())
        html += paragraph(text("lossAtFrequency"));
    html += paragraph(lossResultLabel->text());
    html += paragraph(text(lossNoteId()));
    return html;
}
