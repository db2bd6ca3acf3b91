#include "view/FrequencyChart.h"

#include "coil/Constants.h"
#include "i18n/TextTables.h"
#include "uikit/LanguageFonts.h"
#include "view/AccuracyChartKey.h"
#include "view/ChartPicture.h"

#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor LEFT_COLOUR(0x1e, 0x3a, 0x8a);
const QColor RIGHT_COLOUR(0xc2, 0x41, 0x0c);
const QColor SECOND_COLOUR(0x5c, 0xc9, 0xa7);
const QColor MARKER_COLOUR(0x1c, 0x42, 0x4f);

QLineSeries* lineSeries(const QColor& colour, qreal width, Qt::PenStyle style = Qt::SolidLine) {
    auto* series = new QLineSeries;
    QPen pen(colour);
    pen.setWidthF(width);
    pen.setStyle(style);
    series->setPen(pen);
    return series;
}

// The frequency unit that keeps the axis labels short: Hz, kHz or MHz (GHz beyond).
struct AxisUnit {
    double factor;
    const char* symbol;
};
AxisUnit axisUnitFor(double topHz) {
    if (topHz >= 1e10)
        return {1e9, "GHz"};
    if (topHz >= 1e7)
        return {1e6, "MHz"};
    if (topHz >= 1e4)
        return {1e3, "kHz"};
    return {1.0, "Hz"};
}

// A log axis over [lo, hi] at whole decades; labels with the decimals the lowest needs.
void fitLogAxis(QLogValueAxis* axis, double lo, double hi) {
    const double bottom = std::floor(std::log10(lo));
    const double top = std::max(bottom + 1.0, std::ceil(std::log10(hi) - 1e-9));
    axis->setRange(std::pow(10.0, bottom), std::pow(10.0, top));
    const int decimals = int(std::clamp(-bottom, 0.0, 6.0));
    axis->setLabelFormat(top > 6.0 || bottom < -6.0 ? QStringLiteral("%.0e")
                                                    : QStringLiteral("%.%1f").arg(decimals));
}

} // namespace

FrequencyChart::FrequencyChart(QObject* parent)
    : QObject(parent) {
    chartItem = new QChart;
    chartItem->setMargins(QMargins(4, 4, 4, 4));
    chartItem->setBackgroundRoundness(0);
    chartItem->legend()->hide();
    QFont small = chartItem->legend()->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    chartItem->legend()->setFont(small);
    key = new AccuracyChartKey(chartItem);
    connect(chartItem, &QGraphicsWidget::geometryChanged, this, [this] { placeKey(); });

    secondSeries = lineSeries(SECOND_COLOUR, 3.0, Qt::DashLine);
    leftSeries = lineSeries(LEFT_COLOUR, 1.8);
    rightSeries = lineSeries(RIGHT_COLOUR, 1.6);
    markerSeries = lineSeries(MARKER_COLOUR, 1.2, Qt::DotLine);
    for (QLineSeries* s : {secondSeries, leftSeries, rightSeries, markerSeries})
        chartItem->addSeries(s);

    xAxis = new QLogValueAxis;
    xAxis->setBase(10.0);
    xAxis->setMinorTickCount(8);
    leftAxis = new QLogValueAxis;
    leftAxis->setBase(10.0);
    leftAxis->setMinorTickCount(8);
    leftAxis->setLinePenColor(LEFT_COLOUR);
    leftAxis->setLabelsColor(LEFT_COLOUR);
    rightAxis = new QValueAxis;
    rightAxis->setLinePenColor(RIGHT_COLOUR);
    rightAxis->setLabelsColor(RIGHT_COLOUR);
    leftAxis->setTitleVisible(false);
    rightAxis->setTitleVisible(false);
    chartItem->addAxis(xAxis, Qt::AlignBottom);
    chartItem->addAxis(leftAxis, Qt::AlignLeft);
    chartItem->addAxis(rightAxis, Qt::AlignRight);
    for (QLineSeries* s : {leftSeries, markerSeries}) {
        s->attachAxis(xAxis);
        s->attachAxis(leftAxis);
    }
    for (QLineSeries* s : {rightSeries, secondSeries}) {
        s->attachAxis(xAxis);
        s->attachAxis(rightAxis);
    }
    titleFont = xAxis->titleFont();
}

FrequencyChart::~FrequencyChart() {
    if (!chartItem->scene())
        delete chartItem;
}

void FrequencyChart::setTexts(int newLanguage, const QLocale& locale) {
    language = newLanguage;
    QLocale axisLocale = locale;
    axisLocale.setNumberOptions(axisLocale.numberOptions() | QLocale::OmitGroupSeparator);
    chartItem->setLocale(axisLocale);
    chartItem->setLocalizeNumbers(true);
    useLanguageFaces();
    updateChart();
}

void FrequencyChart::setSweep(const std::vector<coil::SweepPoint>& points, double analysisHz,
                              const QString& analysisText) {
    sweep = points;
    markedHz = analysisHz;
    markedText = analysisText;
    updateChart();
}

void FrequencyChart::setCurves(Curves shown) {
    if (shown == shownCurves)
        return;
    shownCurves = shown;
    updateChart();
}

void FrequencyChart::useLanguageFaces() {
    const QStringList families = languageFontFamilies(language);
    const auto inFaces = [&families](QFont font) {
        font.setFamilies(families);
        return font;
    };
    chartItem->legend()->setFont(inFaces(chartItem->legend()->font()));
    for (QAbstractAxis* axis : chartItem->axes()) {
        axis->setLabelsFont(inFaces(axis->labelsFont()));
        axis->setTitleFont(inFaces(axis->titleFont()));
    }
    titleFont = inFaces(titleFont);
}

void FrequencyChart::updateChart() {
    const bool losses = shownCurves == Curves::Losses;
    leftSeries->setName(uiText(losses ? "chartResistance" : "chartMagnitude", language));
    rightSeries->setName(uiText(losses ? "chartQuality" : "chartPhase", language));
    secondSeries->setName(uiText("chartApparentQuality", language));
    markerSeries->setName(uiText("chartAnalysisMarker", language).arg(markedText));
    secondSeries->setVisible(losses);
    // Without a sweep there is nothing to read off axes or a key: the chart's
    // title says why, with the room it needs.
    const bool drawn = !sweep.empty();
    for (QAbstractAxis* axis : chartItem->axes())
        axis->setVisible(drawn);
    key->setVisible(drawn);

    const AxisUnit unit = axisUnitFor(sweep.empty() ? 1e6 : sweep.back().hz);
    xAxis->setTitleText(uiText("chartFrequencyAxis", language).arg(QLatin1String(unit.symbol)));
    QList<QPointF> left, right, second;
    double lo = 0.0, hi = 0.0, rLo = 0.0, rHi = 0.0;
    for (const coil::SweepPoint& p : sweep) {
        const double x = p.hz / unit.factor;
        const double l = losses ? p.windingOhm : p.magnitudeOhm;
        const double r =
            losses ? 2.0 * coil::PI * p.hz * p.windingUh * 1e-6 / p.windingOhm : p.phaseDeg;
        left.append({x, l});
        right.append({x, r});
        lo = lo == 0.0 ? l : std::min(lo, l);
        hi = std::max(hi, l);
        rLo = right.size() == 1 ? r : std::min(rLo, r);
        rHi = right.size() == 1 ? r : std::max(rHi, r);
        // Past the self-resonance the terminals have no Q: the curve ends there.
        if (losses && p.q) {
            second.append({x, *p.q});
            rLo = std::min(rLo, *p.q);
            rHi = std::max(rHi, *p.q);
        }
    }
    if (!sweep.empty()) {
        xAxis->setRange(sweep.front().hz / unit.factor, sweep.back().hz / unit.factor);
        // A precision is needed: the toolkit shows no label for a bare %g in localized numbers.
        xAxis->setLabelFormat(QStringLiteral("%.3g"));
        fitLogAxis(leftAxis, lo, hi);
        if (losses) {
            rightAxis->setRange(0.0, std::max(1.0, rHi * 1.05));
        } else {
            rightAxis->setRange(-90.0, 90.0);
            rightAxis->setTickCount(7);
        }
        if (losses)
            rightAxis->applyNiceNumbers();
        // Whole numbers, unless the ticks are closer (Q below 1 on a 0 .. 1 axis
        // would read "0 0 1 1 1").
        const double step =
            (rightAxis->max() - rightAxis->min()) / std::max(1, rightAxis->tickCount() - 1);
        int decimals = 0;
        while (decimals < 3 && step > 0.0 &&
               std::abs(step * std::pow(10.0, decimals) -
                        std::round(step * std::pow(10.0, decimals))) > 1e-6)
            ++decimals;
        rightAxis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    }
    QList<QPointF> marker;
    if (!sweep.empty() && markedHz >= sweep.front().hz && markedHz <= sweep.back().hz) {
        const double x = markedHz / unit.factor;
        marker = {{x, leftAxis->min()}, {x, leftAxis->max()}};
    }
    leftSeries->replace(left);
    rightSeries->replace(right);
    secondSeries->replace(second);
    markerSeries->replace(marker);
    updateKey();
}

void FrequencyChart::updateKey() {
    std::vector<AccuracyChartKey::Entry> entries;
    entries.push_back({leftSeries->name(), leftSeries->pen(), QBrush(), false});
    entries.push_back({rightSeries->name(), rightSeries->pen(), QBrush(), false});
    if (shownCurves == Curves::Losses)
        entries.push_back({secondSeries->name(), secondSeries->pen(), QBrush(), false});
    if (!markerSeries->points().isEmpty())
        entries.push_back({markerSeries->name(), markerSeries->pen(), QBrush(), false});
    key->setEntries(entries, chartItem->legend()->font());
    // The entries name the curves; the axes' titles say only their units.
    const bool losses = shownCurves == Curves::Losses;
    key->setAxisTitles(QStringLiteral("Ω"), losses ? QStringLiteral("Q") : QStringLiteral("°"),
                       LEFT_COLOUR, RIGHT_COLOUR, titleFont);
    placeKey();
}

void FrequencyChart::placeKey() {
    placeChartKey(*chartItem, *key);
}

QImage FrequencyChart::image(int width, int height) {
    return chartPicture(width, height, [&](QPainter& painter, const QRectF& target) {
        paint(painter, target, width, height);
    });
}

void FrequencyChart::paint(QPainter& painter, const QRectF& target, int width, int height) {
    paintChart(*chartItem, ownScene, painter, target, width, height,
               [this](const QSizeF& size) { layOut(size); });
}

void FrequencyChart::layOut(const QSizeF& size) {
    if (size.isEmpty())
        return;
    for (int pass = 0; pass < 2; ++pass) {
        chartItem->resize(size);
        placeKey();
        if (chartItem->layout())
            chartItem->layout()->activate();
    }
}
