#include "view/ModelRenderer.h"

#include "view/CoilModelPainter.h"
#include "view/CoilModelScene.h"
#include "view/RasterWorkers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Everything the model image depends on; texts are drawn on top and do not count.
bool sameImage(const CoilViewState& a, const CoilViewState& b) {
    const coil::CoilGeometry &g = a.geometry, &h = b.geometry;
    return g.formerMm == h.formerMm && g.lengthMm == h.lengthMm && g.radialMm == h.radialMm &&
           g.copperMm == h.copperMm && g.insulatedMm == h.insulatedMm &&
           a.row.layers == b.row.layers && a.row.totalTurns == b.row.totalTurns &&
           a.singleLayer == b.singleLayer && a.dark == b.dark && a.yaw == b.yaw &&
           a.pitch == b.pitch && a.zoom == b.zoom && a.size == b.size &&
           a.devicePixelRatio == b.devicePixelRatio;
}

// Splits [0, total) into `parts` consecutive ranges.
std::size_t partStart(std::size_t total, int parts, int part) {
    return total * std::size_t(part) / std::size_t(parts);
}

} // namespace

// Collects the scene as shared points and primitives; the helix rings, which
// are nearly all of a dense scene, are worked out in parallel.
class ModelMeshSink final : public TriangleSink {
public:
    explicit ModelMeshSink(ModelRenderer& renderer)
        : r(renderer) {}

    void rasterizeTriangle(const QVector3D& a, const QVector3D& b, const QVector3D& c,
                           QRgb colour) override {
        const std::uint32_t first = std::uint32_t(r.pointCount);
        reserve(3, 1);
        r.points[r.pointCount++] = a;
        r.points[r.pointCount++] = b;
        r.points[r.pointCount++] = c;
        r.primitives[r.primitiveCount++] = {{first, first + 1, first + 2, ModelRenderer::noVertex},
                                            colour};
    }

    void addHelix(const CoilModelScene& scene) override {
        constexpr int ring = CoilModelScene::ringPoints;
        const int stations = scene.frameLayout().stations;
        if (stations < 1 || scene.frameLayout().modelledTurns < 1)
            return;
        const std::size_t firstPoint = r.pointCount, firstPrimitive = r.primitiveCount;
        reserve(std::size_t(stations + 1) * ring, std::size_t(stations) * ring);
        r.pointCount += std::size_t(stations + 1) * ring;
        r.primitiveCount += std::size_t(stations) * ring;
        const int parts = std::min(stations + 1, 4 * r.workers.concurrency());
        r.workers.run(parts, [&](int part) {
            const int from = int(partStart(std::size_t(stations) + 1, parts, part));
            const int to = int(partStart(std::size_t(stations) + 1, parts, part + 1));
            for (int i = from; i < to; ++i) {
                const CoilModelScene::Ring points = scene.helixRing(i);
                const std::size_t at = firstPoint + std::size_t(i) * ring;
                std::copy(points.begin(), points.end(), r.points.begin() + qsizetype(at));
                if (i == 0)
                    continue;
                const std::uint32_t previous = std::uint32_t(at - ring),
                                    current = std::uint32_t(at);
                ModelRenderer::Primitive* quad =
                    r.primitives.data() + firstPrimitive + std::size_t(i - 1) * ring;
                for (int k = 0; k < ring; ++k) {
                    const int next = (k + 1) % ring;
                    quad[k] = {{previous + k, current + k, current + next, previous + next},
                               copperColour};
                }
            }
        });
    }

private:
    void reserve(std::size_t morePoints, std::size_t morePrimitives) {
        if (r.points.size() < r.pointCount + morePoints)
            r.points.resize(std::max(r.pointCount + morePoints, 2 * r.points.size()));
        if (r.primitives.size() < r.primitiveCount + morePrimitives)
            r.primitives.resize(
                std::max(r.primitiveCount + morePrimitives, 2 * r.primitives.size()));
    }

    ModelRenderer& r;
};

ModelRenderer::ModelRenderer()
    : ModelRenderer(RasterWorkers::shared()) {}

ModelRenderer::ModelRenderer(RasterWorkers& rasterWorkers)
    : workers(rasterWorkers) {}

void ModelRenderer::setBandRows(int rows) {
    bandRows = std::max(1, rows);
    valid = false;
}

const QImage& ModelRenderer::image(const CoilModelPainter& painter) {
    if (!valid || !sameImage(lastState, painter.state()))
        rasterize(painter);
    return colour;
}

void ModelRenderer::rasterize(const CoilModelPainter& painter) {
    frame = painter.frame();
    background = painter.background().rgb();
    if (colour.width() != frame.imageWidth || colour.height() != frame.imageHeight)
        colour = QImage(frame.imageWidth, frame.imageHeight, QImage::Format_RGB32);
    depth.resize(std::size_t(frame.imageWidth) * frame.imageHeight);

    pointCount = 0;
    primitiveCount = 0;
    ModelMeshSink sink(*this);
    painter.buildScene(sink);

    const int parts = std::max(1, std::min(int(pointCount / 4096) + 1, 4 * workers.concurrency()));
    screen.resize(std::max(screen.size(), pointCount));
    workers.run(parts, [&](int part) {
        const std::size_t to = partStart(pointCount, parts, part + 1);
        for (std::size_t i = partStart(pointCount, parts, part); i < to; ++i)
            screen[i] = projectToImage(points[i], frame);
    });

    bin();
    // Someone may still hold the last image: bits() then gives this renderer
    // fresh storage. Taken once, before the bands share it.
    const RasterTarget target{reinterpret_cast<QRgb*>(colour.bits()), colour.bytesPerLine() / 4,
                              depth.data(), frame.imageWidth};
    workers.run(bands, [&](int band) { fillBand(target, band); });
    lastState = painter.state();
    valid = true;
    ++frames;
}

void ModelRenderer::bin() {
    const int wantedChunks =
        std::max(1, std::min(int(primitiveCount / 2048) + 1, 2 * workers.concurrency()));
    const int wantedBands = (frame.imageHeight + bandRows - 1) / bandRows;
    if (wantedChunks != chunks || wantedBands != bands) {
        chunks = wantedChunks;
        bands = wantedBands;
        bins.resize(std::size_t(chunks) * bands);
    }
    const double right = frame.imageWidth - 1.0, bottom = frame.imageHeight - 1.0;
    workers.run(chunks, [&](int chunk) {
        std::vector<std::uint32_t>* own = bins.data() + std::size_t(chunk) * bands;
        for (int b = 0; b < bands; ++b)
            own[b].clear();
        const std::size_t to = partStart(primitiveCount, chunks, chunk + 1);
        for (std::size_t i = partStart(primitiveCount, chunks, chunk); i < to; ++i) {
            const Primitive& p = primitives[i];
            const int corners = p.v[3] == noVertex ? 3 : 4;
            double minX = screen[p.v[0]].sx, maxX = minX;
            double minY = screen[p.v[0]].sy, maxY = minY;
            for (int k = 1; k < corners; ++k) {
                const ScreenVertex& s = screen[p.v[k]];
                minX = std::min(minX, s.sx);
                maxX = std::max(maxX, s.sx);
                minY = std::min(minY, s.sy);
                maxY = std::max(maxY, s.sy);
            }
            // The same clipping as each triangle does itself: what lies wholly
            // outside the image reaches no band.
            const double top = std::max(std::floor(minY), 0.0);
            const double last = std::min(std::ceil(maxY), bottom);
            if (!(top <= last) ||
                !(std::max(std::floor(minX), 0.0) <= std::min(std::ceil(maxX), right)))
                continue;
            const int firstBand = int(top) / bandRows, lastBand = int(last) / bandRows;
            for (int b = firstBand; b <= lastBand; ++b)
                own[b].push_back(std::uint32_t(i));
        }
    });
}

void ModelRenderer::fillBand(const RasterTarget& target, int band) {
    const int rowFrom = band * bandRows;
    const int rowTo = std::min(rowFrom + bandRows, frame.imageHeight) - 1;
    for (int y = rowFrom; y <= rowTo; ++y) {
        std::fill_n(target.pixels + y * target.pixelStride, frame.imageWidth, background);
        std::fill_n(target.depth + y * target.depthStride, frame.imageWidth,
                    -std::numeric_limits<float>::infinity());
    }
    for (int chunk = 0; chunk < chunks; ++chunk) {
        for (const std::uint32_t i : bins[std::size_t(chunk) * bands + band]) {
            const Primitive& p = primitives[i];
            fillTriangle(target, frame, rowFrom, rowTo, points[p.v[0]], points[p.v[1]],
                         points[p.v[2]], screen[p.v[0]], screen[p.v[1]], screen[p.v[2]], p.colour);
            if (p.v[3] != noVertex)
                fillTriangle(target, frame, rowFrom, rowTo, points[p.v[0]], points[p.v[2]],
                             points[p.v[3]], screen[p.v[0]], screen[p.v[2]], screen[p.v[3]],
                             p.colour);
        }
    }
}

void ModelRenderer::paint(QPainter& target, const CoilModelPainter& painter) {
    const int renderedBefore = frames;
    const QImage& model = image(painter);
    const CoilViewState& s = painter.state();
    const double ratio = s.devicePixelRatio > 0.0 ? s.devicePixelRatio : 1.0;
    const QSize device(int(std::ceil(s.size.width() * ratio)),
                       int(std::ceil(s.size.height() * ratio)));
    if (frames != renderedBefore || !composedValid || composed.size() != device ||
        composed.devicePixelRatio() != ratio)
        compose(model, s, device, ratio);
    target.drawImage(QPointF(0.0, 0.0), composed);
    painter.paintTexts(target);
}

// The model scaled into the widget rectangle, with the painter settings of the
// widget's paint event, kept for repaints that show the same frame.
void ModelRenderer::compose(const QImage& model, const CoilViewState& s, const QSize& device,
                            double ratio) {
    if (composed.size() != device)
        composed = QImage(device, QImage::Format_ARGB32_Premultiplied);
    composed.setDevicePixelRatio(ratio);
    QPainter p(&composed);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.fillRect(QRectF(0.0, 0.0, s.size.width(), s.size.height()), background);
    p.drawImage(QRectF(0.0, 0.0, s.size.width(), s.size.height()), model);
    composedValid = true;
}
