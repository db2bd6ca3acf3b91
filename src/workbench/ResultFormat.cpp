#include "workbench/ResultFormat.h"

#include "i18n/NumberText.h"

QString heroMetricsText(const QLocale& locale, const coil::LayerResult& row) {
    const QString inductance =
        row.inductanceUh >= 1000.0
            ? localeNumber(locale, row.inductanceUh / 1000.0, 'g', 5) + QStringLiteral(" mH")
            : localeNumber(locale, row.inductanceUh, 'g', 5) + QStringLiteral(" µH");
    return QStringLiteral("L  %1     ·     N  %2     ·     %3 m     ·     %4 Ω")
        .arg(inductance, QString::number(row.totalTurns),
             localeNumber(locale, row.wireLengthM, 'g', 5),
             localeNumber(locale, row.resistanceOhm, 'g', 5));
}
