#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// Draws text inside box, wrapped at word boundaries, in the painter's font
// or, when that does not fit, in the largest smaller size that does (down to
// a smallest legible size): a long translation is never cut at the box's
// edges. The painter's font is left as it was.
void drawFittedText(QPainter& painter, const QRectF& box, int alignment, const QString& text);
