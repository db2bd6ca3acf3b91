/*
 * Shrinks the font pixel by pixel until the wrapped text fits, then draws once.
 */
#include "view/FittedText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr int SMALLEST_PIXELS = 7;

bool fits(const QFont& font, const QPaintDevice* device, const QRectF& box, int flags,
          const QString& text) {
    const QRectF needed =
        QFontMetricsF(font, const_cast<QPaintDevice*>(device)).boundingRect(box, flags, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

} // namespace

void drawFittedText(QPainter& painter, const QRectF& box, int alignment, const QString& text) {
    const QFont original = painter.font();
    const QPaintDevice* device = painter.device();
    const int flags = alignment | Qt::TextWordWrap;
    QFont font = original;
    // pixelSize() is -1 for a font set in points, so points are converted: 12 pt at 96 dpi gives
    // 16.
    int pixels = font.pixelSize() > 0
                     ? font.pixelSize()
                     : int(std::floor(font.pointSizeF() * device->logicalDpiY() / 72.0));
    // Ends at the smallest size even if the text still overflows; a font already that small is not
    // changed.
    while (pixels > SMALLEST_PIXELS && !fits(font, device, box, flags, text))
        font.setPixelSize(--pixels);
    painter.setFont(font);
    painter.drawText(box, flags, text);
    painter.setFont(original);
}
