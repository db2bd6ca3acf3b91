#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <memory>
#include <vector>

// A paint device that keeps what was painted (lines, rectangles, texts, with
// pen, brush and transform) instead of pixels, so that tests can check the
// exact geometry and texts of a drawing.
struct RecordedLine {
    QLineF line;
    QPen pen;
};
struct RecordedRect {
    QRectF rect;
    QPen pen;
    QBrush brush;
};
struct RecordedText {
    QString text;
    QPointF position; // baseline start, device coordinates
    QTransform transform;
    QPen pen;
    QFont font;
};

class RecordingPaintEngine : public QPaintEngine {
public:
    RecordingPaintEngine();

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawTextItem(const QPointF& p, const QTextItem& item) override;
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF& r, const QImage&, const QRectF&,
                   Qt::ImageConversionFlags) override;
    Type type() const override { return QPaintEngine::User; }

    std::vector<RecordedLine> lines;
    std::vector<RecordedRect> rects;
    std::vector<RecordedText> texts;
    std::vector<QRectF> images;
    // Every call in painting order: "line", "rect", "text" or "image" with the
    // colour that marks it (the brush of a filled rectangle, otherwise the pen).
    std::vector<QString> order;

private:
    QPen pen;
    QBrush brush;
    QTransform transform;
};

class RecordingPaintDevice : public QPaintDevice {
public:
    RecordingPaintDevice(int width, int height);
    ~RecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override { return engine.get(); }
    const RecordingPaintEngine& record() const { return *engine; }

    // All texts in painting order, joined without separators.
    QString allText() const;
    std::vector<RecordedLine> linesWithColour(const QColor& colour) const;
    // The painting order with runs of equal entries merged into one.
    QStringList orderRuns() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int w, h;
    std::unique_ptr<RecordingPaintEngine> engine;
};
