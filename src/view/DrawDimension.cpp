/*
 * Draws the line, a 10 px tick across each end, then the label centred on the midpoint.
 */
#include "view/DrawDimension.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRectF>

void drawDimension(QPainter& painter, const QPointF& p1, const QPointF& p2, const QString& label,
                   bool vertical) {
    // The pen stays set on the painter after the return.
    painter.setPen(QPen(QColor("#37657a"), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(p1, p2);
    for (const QPointF& p : {p1, p2}) {
        if (vertical)
            painter.drawLine(QPointF(p.x() - 5.0, p.y()), QPointF(p.x() + 5.0, p.y()));
        else
            painter.drawLine(QPointF(p.x(), p.y() - 5.0), QPointF(p.x(), p.y() + 5.0));
    }

    const QPointF m = (p1 + p2) / 2.0;
    if (vertical) {
        painter.save();
        painter.translate(m);
        painter.rotate(-90.0);
        // After the quarter turn local up points left on screen, so this box lies 4 to 24 px left
        // of the line.
        painter.drawText(QRectF(-95.0, -24.0, 190.0, 20.0), Qt::AlignCenter, label);
        painter.restore();
    } else {
        painter.drawText(QRectF(m.x() - 80.0, m.y() - 24.0, 160.0, 24.0), Qt::AlignCenter, label);
    }
}
