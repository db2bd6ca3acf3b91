#include "workbench/ResultFormat.h"

QString heroMetricsText(const QLocale& locale, const coil::LayerResult& row) {
    const QString inductance =
        row.inductanceUh >= 1000.0
            ? locale.toString(row.inductanceUh / 1000.0, 'g', 5) + QStringLiteral(" mH")
            : locale.toString(row.inductanceUh, 'g', 5) + QStringLiteral(" µH");
    return QStringLiteral("L  %1     ·     N  %2     ·     %3 m     ·     %4 Ω")
        .arg(inductance, QString::number(row.totalTurns), locale.toString(row.wireLengthM, 'g', 5),
             locale.toString(row.resistanceOhm, 'g', 5));
}
