/*
 * Draws the coil as a side view to scale, with dimension lines and captions. The constructor turns
 * millimetres and the widget size into a pixel layout, and paint only reads that layout, so a new
 * size or coil needs a new painter. Shapes are painted from back to front, and later fills cover
 * earlier ones.
 */
#include "view/DimensionDrawingPainter.h"

#include "view/DrawDimension.h"
#include "view/FittedText.h"
#include "view/ViewNumbers.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>

namespace {

QPen drawingPen(const char* colour, Qt::PenStyle style = Qt::SolidLine) {
    return QPen(QColor(colour), 1.0, style, Qt::SquareCap, Qt::BevelJoin);
}

QString millimetres(const char* name, double value) {
    return QStringLiteral("%1 = %2 mm").arg(QLatin1String(name), viewNumber(value));
}

} // namespace

DimensionDrawingPainter::DimensionDrawingPainter(const CoilViewState& viewState)
    : state(viewState) {
    const coil::CoilGeometry& g = state.geometry;
    const int n = state.row.layers;
    const int turns = state.row.totalTurns;
    const double w = state.size.width();
    const double h = state.size.height();

    DimensionLayout& d = geometryLayout;
    // The outer diameter follows the layers actually wound, the envelope the radial space: a 20 mm
    // former with 3 layers of 0.5 mm wire gives 23 mm, with 5 mm of radial space 30 mm.
    d.outerDiameterMm = g.formerMm + 2.0 * n * g.insulatedMm;
    d.envelopeDiameterMm = g.formerMm + 2.0 * g.radialMm;
    // Pixels per millimetre, the tighter of both directions, after setting aside fixed margins for
    // dimensions and text. For 800 x 600 px, a 30 mm envelope and 40 mm length, the choice is
    // between 15.17 and 14.125, so the length decides.
    d.scale = std::min((h - 145.0) / d.envelopeDiameterMm, (w - 235.0) / g.lengthMm);
    // Centres the coil left of the space for the right-hand dimensions, but keeps at least 35 px
    // for the one on the left.
    d.left = std::max(((w - 190.0) - g.lengthMm * d.scale) / 2.0, 35.0);
    d.right = d.left + g.lengthMm * d.scale;
    d.axisY = h / 2.0;
    // Turns per layer, rounded down: 100 turns in 3 layers draw 33.
    d.turnsDrawn = state.singleLayer ? turns : (n > 0 ? turns / n : 0);
    // A single layer is spread over the full length, while several layers are drawn with their
    // turns touching.
    d.windingLength =
        state.singleLayer ? g.lengthMm * d.scale : d.turnsDrawn * g.insulatedMm * d.scale;
    d.windingThickness = n * g.insulatedMm * d.scale;
    d.windingLeft = d.left + (g.lengthMm * d.scale - d.windingLength) / 2.0;
    // Lines between turns need more than 2 px each to stay distinct. The test for more than one
    // turn precedes the division, so zero turns never divide.
    d.separators = d.turnsDrawn <= 250 && d.turnsDrawn > 1 && d.windingLength / d.turnsDrawn > 2.0;
}

void DimensionDrawingPainter::paint(QPainter& painter) const {
    const coil::CoilGeometry& g = state.geometry;
    const DimensionLayout& d = geometryLayout;
    const double s = d.scale;
    const double w = state.size.width();
    const double h = state.size.height();
    const double cy = d.axisY;
    const double formerTop = cy - g.formerMm * s / 2.0;
    const double formerBottom = cy + g.formerMm * s / 2.0;
    const double envelopeTop = cy - d.envelopeDiameterMm * s / 2.0;
    const double lengthPx = g.lengthMm * s;
    const double gauge = d.windingThickness;

    painter.setPen(drawingPen("#a5b8c3", Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(d.left, envelopeTop, lengthPx, d.envelopeDiameterMm * s));

    painter.setPen(drawingPen("#6b8999"));
    painter.setBrush(QColor("#d5e3ea"));
    painter.drawRect(QRectF(d.left - 12.0, formerTop, lengthPx + 24.0, g.formerMm * s));

    const QPen windingPen = drawingPen("#995d31");
    painter.setPen(windingPen);
    painter.setBrush(QColor("#c78347"));
    // The winding appears as two cut bands, above and below the former.
    painter.drawRect(QRectF(d.windingLeft, formerTop - gauge, d.windingLength, gauge));
    painter.drawRect(QRectF(d.windingLeft, formerBottom, d.windingLength, gauge));

    if (d.separators) {
        // Starts at 1 and stops before the last turn because the band outlines already mark both
        // ends.
        for (int i = 1; i < d.turnsDrawn; ++i) {
            const double x = d.windingLeft + i * d.windingLength / d.turnsDrawn;
            painter.drawLine(QPointF(x, formerTop - gauge), QPointF(x, formerTop));
            painter.drawLine(QPointF(x, formerBottom), QPointF(x, formerBottom + gauge));
        }
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(drawingPen("#88a8b8", Qt::DashLine));
    // Drawn after the former, whose fill would otherwise hide the axis.
    painter.drawLine(QPointF(d.left - 25.0, cy), QPointF(d.right + 30.0, cy));

    const double envelopeBottom = cy + d.envelopeDiameterMm * s / 2.0;
    drawDimension(painter, QPointF(d.left, envelopeBottom + 30.0),
                  QPointF(d.right, envelopeBottom + 30.0), millimetres("H", g.lengthMm), false);
    // B spans the radial space up to the dashed envelope, not the thickness of the copper bands.
    drawDimension(painter, QPointF(d.left - 22.0, envelopeTop), QPointF(d.left - 22.0, formerTop),
                  millimetres("B", g.radialMm), true);
    drawDimension(painter, QPointF(d.right + 50.0, formerTop),
                  QPointF(d.right + 50.0, formerBottom), millimetres("D1", g.formerMm), true);
    // Half the wound diameter, so these ends line up with the outer edges of the bands.
    const double outerHalf = d.outerDiameterMm * s / 2.0;
    drawDimension(painter, QPointF(d.right + 125.0, cy - outerHalf),
                  QPointF(d.right + 125.0, cy + outerHalf), millimetres("Dext", d.outerDiameterMm),
                  true);

    painter.setPen(QColor("#37657a"));
    const QString caption =
        QStringLiteral("B = %1 mm  |  dCu = %2 mm  |  dIso = %3 mm")
            .arg(viewNumber(g.radialMm), viewNumber(g.copperMm), viewNumber(g.insulatedMm));
    painter.drawText(QRectF(20.0, 12.0, w - 40.0, 40.0), Qt::AlignLeft | Qt::AlignTop, caption);
    drawFittedText(painter, QRectF(20.0, h - 35.0, w - 40.0, 30.0), Qt::AlignCenter, state.hint);
}
