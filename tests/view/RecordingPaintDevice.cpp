#include "RecordingPaintDevice.h"

RecordingPaintEngine::RecordingPaintEngine()
    : QPaintEngine(QPaintEngine::AllFeatures) {}

void RecordingPaintEngine::updateState(const QPaintEngineState& state) {
    if (state.state() & DirtyPen)
        pen = state.pen();
    if (state.state() & DirtyBrush)
        brush = state.brush();
    if (state.state() & DirtyTransform)
        transform = state.transform();
}

void RecordingPaintEngine::drawLines(const QLineF* source, int count) {
    for (int i = 0; i < count; ++i) {
        lines.push_back({transform.map(source[i]), pen});
        order.push_back(QStringLiteral("line ") + pen.color().name());
    }
}

void RecordingPaintEngine::drawRects(const QRectF* source, int count) {
    for (int i = 0; i < count; ++i) {
        rects.push_back({transform.mapRect(source[i]), pen, brush});
        const QColor mark = brush.style() != Qt::NoBrush ? brush.color() : pen.color();
        order.push_back(QStringLiteral("rect ") + mark.name());
    }
}

void RecordingPaintEngine::drawTextItem(const QPointF& p, const QTextItem& item) {
    texts.push_back({item.text(), transform.map(p), transform, pen, item.font()});
    order.push_back(QStringLiteral("text ") + pen.color().name());
}

void RecordingPaintEngine::drawImage(const QRectF& r, const QImage&, const QRectF&,
                                     Qt::ImageConversionFlags) {
    images.push_back(transform.mapRect(r));
    order.push_back(QStringLiteral("image"));
}

RecordingPaintDevice::RecordingPaintDevice(int width, int height)
    : w(width)
    , h(height)
    , engine(std::make_unique<RecordingPaintEngine>()) {}

RecordingPaintDevice::~RecordingPaintDevice() = default;

QString RecordingPaintDevice::allText() const {
    QString joined;
    for (const RecordedText& t : engine->texts)
        joined += t.text;
    return joined;
}

std::vector<RecordedLine> RecordingPaintDevice::linesWithColour(const QColor& colour) const {
    std::vector<RecordedLine> matching;
    for (const RecordedLine& l : engine->lines)
        if (l.pen.color() == colour)
            matching.push_back(l);
    return matching;
}

QStringList RecordingPaintDevice::orderRuns() const {
    QStringList runs;
    for (const QString& entry : engine->order)
        if (runs.isEmpty() || runs.last() != entry)
            runs.append(entry);
    return runs;
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return w;
    case PdmHeight:
        return h;
    case PdmWidthMM:
        return w * 254 / 960;
    case PdmHeightMM:
        return h * 254 / 960;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    case PdmNumColors:
        return 0xffffff;
    case PdmDepth:
        return 32;
    }
    return 0;
}
