// The accurate inductance beside Wheeler's in the main window: the Accuracy tab
// and the comparison in the summary and the metrics line.
#include "workbench/Workbench.h"

#include "i18n/LineBreaks.h"
#include "i18n/NumberText.h"
#include "tools/ToolsPanel.h"
#include "workbench/AccuracyTab.h"
#include "workbench/AccuracyText.h"
#include "workbench/ResultFormat.h"

#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

void Workbench::buildAccuracyTab() {
    accuracyTab = new AccuracyTab;
    tabs->addTab(accuracyTab, QString());
    accuracyTab->valuesChanged = [this] {
        showAccurateComparison();
        if (toolsPanel)
            toolsPanel->evaluate();
    };
}

void Workbench::connectAccuracyToTools() {
    toolsPanel->accurateInductance = [this](const coil::InverseResult& r) {
        return accuracyTab->accurateUh(r.layers, r.totalTurns);
    };
}

void Workbench::showAccurateComparison() {
    if (summaryWithoutAccuracy.isEmpty())
        return;
    const int r = resultsTable->currentRow();
    if (r < 0 || r >= int(results.size()))
        return;
    const coil::LayerResult& s = results[std::size_t(r)];
    const QLocale locale = numberLocale();
    const std::optional<double> accurate = accuracyTab->accurateUh(s.layers, s.totalTurns);
    QString summaryLine;
    QString metricsLine;
    if (accurate) {
        const QString deviation = signedPercent(locale, (s.inductanceUh / *accurate - 1) * 100, 1);
        summaryLine =
            text("accurateValue")
                .arg(localeNumber(locale, *accurate, 'f', 4) + QStringLiteral(" µH"), deviation);
        metricsLine = text("accurateValue").arg(metricInductanceText(locale, *accurate), deviation);
    } else if (accuracyTab->computing()) {
        summaryLine = metricsLine = text("accuratePending");
    }
    if (summaryLine.isEmpty()) {
        summaryLabel->setText(summaryWithoutAccuracy);
        heroMetricsLabel->setText(metricsWithoutAccuracy);
        return;
    }
    summaryLabel->setText(summaryWithoutAccuracy + QLatin1Char('\n') +
                          keepPhrasesWhole(summaryLine));
    heroMetricsLabel->setText(metricsWithoutAccuracy + QStringLiteral("     ·     ") + metricsLine);
}
