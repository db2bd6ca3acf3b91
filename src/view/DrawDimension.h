#pragma once

#include <QPointF>
#include <QString>

class QPainter;

// A dimension line from p1 to p2 with end ticks and its label: above the
// line when horizontal, rotated to read bottom-up left of it when vertical.
void drawDimension(QPainter& painter, const QPointF& p1, const QPointF& p2, const QString& label,
                   bool vertical);
