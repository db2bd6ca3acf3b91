#include "view/ModelRenderer.h"

#include "view/CoilModelPainter.h"
#include "view/CoilModelScene.h"
#include "view/RasterWorkers.h"
#include "view/SharedTasks.h"

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// Everything the model image depends on; texts are drawn on top and do not
// count, and neither do the radial space and the bare copper, which the model
// does not show.
bool sameImage(const CoilViewState& a, const CoilViewState& b) {
    const coil::CoilGeometry &g = a.geometry, &h = b.geometry;
    return g.formerMm == h.formerMm && g.lengthMm == h.lengthMm && g.insulatedMm == h.insulatedMm &&
           a.row.layers == b.row.layers && a.row.totalTurns == b.row.totalTurns &&
           a.singleLayer == b.singleLayer && a.dark == b.dark && a.yaw == b.yaw &&
           a.pitch == b.pitch && a.zoom == b.zoom && a.size == b.size &&
           a.devicePixelRatio == b.devicePixelRatio;
}

// Below this many points or primitives, building, projecting and binning take
// a tenth of a millisecond or so on one thread: waking the workers costs as
// much, and on a busy machine one descheduled worker would hold the frame.
constexpr std::size_t parallelItems = 32768;

// Splits [0, total) into `parts` consecutive ranges.
std::size_t partStart(std::size_t total, int parts, int part) {
    return total * std::size_t(part) / std::size_t(parts);
}

} // namespace

// Collects the scene as shared points and primitives; the helix rings, which
// are nearly all of a dense scene, are worked out in parallel.
class ModelMeshSink final : public TriangleSink {
public:
    ModelMeshSink(ModelRenderer& renderer, ModelFrame& frame)
        : r(renderer)
        , f(frame) {}

    void rasterizeTriangle(const QVector3D& a, const QVector3D& b, const QVector3D& c,
                           QRgb colour) override {
        const std::uint32_t first = std::uint32_t(f.pointCount);
        reserve(3, 1);
        f.points[f.pointCount++] = a;
        f.points[f.pointCount++] = b;
        f.points[f.pointCount++] = c;
        f.primitives[f.primitiveCount++] = {{first, first + 1, first + 2, ModelFrame::noVertex},
                                            colour};
    }

    void addHelix(const CoilModelScene& scene) override {
        constexpr int ring = CoilModelScene::ringPoints;
        const int stations = scene.frameLayout().stations;
        if (stations < 1 || scene.frameLayout().modelledTurns < 1)
            return;
        const std::size_t firstPoint = f.pointCount, firstPrimitive = f.primitiveCount;
        f.helixStart = firstPrimitive;
        reserve(std::size_t(stations + 1) * ring, std::size_t(stations) * ring);
        f.pointCount += std::size_t(stations + 1) * ring;
        f.primitiveCount += std::size_t(stations) * ring;
        const int parts = std::min(stations + 1, 4 * r.frameThreads);
        const std::size_t items = std::size_t(stations + 1) * ring;
        r.workers.run(
            parts,
            [&](int part) {
                const int from = int(partStart(std::size_t(stations) + 1, parts, part));
                const int to = int(partStart(std::size_t(stations) + 1, parts, part + 1));
                for (int i = from; i < to; ++i) {
                    const CoilModelScene::Ring points = scene.helixRing(i);
                    const std::size_t at = firstPoint + std::size_t(i) * ring;
                    std::copy(points.begin(), points.end(), f.points.begin() + qsizetype(at));
                    if (i == 0)
                        continue;
                    const std::uint32_t previous = std::uint32_t(at - ring),
                                        current = std::uint32_t(at);
                    ModelFrame::Primitive* quad =
                        f.primitives.data() + firstPrimitive + std::size_t(i - 1) * ring;
                    for (int k = 0; k < ring; ++k) {
                        const int next = (k + 1) % ring;
                        quad[k] = {{previous + k, current + k, current + next, previous + next},
                                   copperColour};
                    }
                }
            },
            r.phaseThreads(items));
    }

private:
    void reserve(std::size_t morePoints, std::size_t morePrimitives) {
        if (f.points.size() < f.pointCount + morePoints)
            f.points.resize(std::max(f.pointCount + morePoints, 2 * f.points.size()));
        if (f.primitives.size() < f.primitiveCount + morePrimitives)
            f.primitives.resize(
                std::max(f.primitiveCount + morePrimitives, 2 * f.primitives.size()));
    }

    ModelRenderer& r;
    ModelFrame& f;
};

ModelRenderer::ModelRenderer()
    : ModelRenderer(RasterWorkers::shared()) {}

ModelRenderer::ModelRenderer(RasterWorkers& rasterWorkers)
    : workers(rasterWorkers)
    , threadChoice(rasterWorkers.concurrency()) {}

int ModelRenderer::phaseThreads(std::size_t items) const {
    return items >= parallelItems ? frameThreads : 1;
}

void ModelRenderer::setTileSide(int pixels) {
    fixedTileSide = std::max(0, pixels);
    valid = false;
}

const QImage& ModelRenderer::image(const CoilModelPainter& painter) {
    if (!valid || !sameImage(lastState, painter.state()))
        rasterize(painter);
    return shown->colour;
}

std::shared_ptr<ModelFrame> ModelRenderer::freeFrame(const ModelFrame* besides) {
    if (shown && shown.get() != besides && !shown->busy.load(std::memory_order_acquire))
        return shown;
    for (const std::shared_ptr<ModelFrame>& f : pool)
        if (f.get() != besides && !f->busy.load(std::memory_order_acquire))
            return f;
    // Every frame has a late worker in it: at most one a worker, for a
    // scheduler slice or so.
    pool.push_back(std::make_shared<ModelFrame>());
    return pool.back();
}

void ModelRenderer::rasterize(const CoilModelPainter& painter) {
    const auto started = std::chrono::steady_clock::now();
    frameThreads = threadChoice.next();
    const std::shared_ptr<ModelFrame> drawn = freeFrame();
    ModelFrame& f = *drawn;
    f.frame = painter.frame();
    f.background = painter.background().rgb();
    if (f.colour.width() != f.frame.imageWidth || f.colour.height() != f.frame.imageHeight) {
        f.colour = QImage(f.frame.imageWidth, f.frame.imageHeight, QImage::Format_RGB32);
        f.stale = {0, 0, f.frame.imageWidth - 1, f.frame.imageHeight - 1};
    }
    if (f.background != f.staleBackground) {
        f.stale = {0, 0, f.frame.imageWidth - 1, f.frame.imageHeight - 1};
        f.staleBackground = f.background;
    }
    f.clearing = f.stale;
    f.depth.resize(std::size_t(f.frame.imageWidth) * f.frame.imageHeight);

    f.pointCount = 0;
    f.primitiveCount = 0;
    f.helixStart = 0;
    ModelMeshSink sink(*this, f);
    painter.buildScene(sink);

    project(f);
    bin(f);
    // Drawing keys only for scenes drawn out of order.
    if (f.primitiveCount >= ModelFrame::denseScene && f.order.size() < f.depth.size())
        f.order.resize(f.depth.size());
    shown = drawn;
    drawTiles(drawn);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    // What a frame costs grows with the triangles binned and the pixels cleared.
    const double pixels = double(f.frame.imageWidth) * double(f.frame.imageHeight);
    threadChoice.record(frameThreads, took.count(), double(f.binned) + pixels / 16.0);
    lastState = painter.state();
    valid = true;
    ++frames;
}

namespace {

// The margin bands and tiles of one frame. It keeps the frame alive and
// marked busy for as long as any thread may still run one of them.
class FrameTasks final : public SharedTasks {
public:
    FrameTasks(std::shared_ptr<ModelFrame> frame, const RasterTarget& target)
        : SharedTasks(frame->tiles + frame->marginBands())
        , f(std::move(frame))
        , target(target) {
        f->busy.store(true, std::memory_order_relaxed);
    }
    ~FrameTasks() override { f->busy.store(false, std::memory_order_release); }

    // The margin bands first: quick, they are long done by the time the
    // tiles run out, unless their worker was descheduled.
    void run(int task) override {
        const int bands = f->marginBands();
        if (task < bands)
            f->clearMargin(target, task);
        else
            f->fillTile(target, task - bands, f->tileOrder[std::size_t(task - bands)]);
    }

private:
    std::shared_ptr<ModelFrame> f;
    RasterTarget target;
};

} // namespace

void ModelRenderer::drawTiles(const std::shared_ptr<ModelFrame>& drawn) {
    ModelFrame& f = *drawn;
    const auto tasks = std::make_shared<FrameTasks>(drawn, f.target());
    workers.run(tasks, frameThreads);
    // What workers have drawn but not finished is drawn again here, into the
    // image of another frame at the same places; a margin band is background,
    // nothing to draw. The first result of each tile counts.
    ModelFrame* copy = nullptr;
    std::shared_ptr<ModelFrame> into;
    RasterTarget own;
    bool any = false;
    const int bands = f.marginBands();
    // The tiles first: the bands cost nothing to take over, so their workers
    // are given the time the tiles take to finish them after all.
    for (int at = 0; at < tasks->count(); ++at) {
        const int task = (at + bands) % tasks->count();
        if (tasks->finished(task))
            continue;
        if (task >= bands) {
            if (!copy) {
                into = freeFrame(&f);
                copy = into.get();
                copy->frame = f.frame;
                if (copy->colour.size() != f.colour.size())
                    copy->colour = QImage(f.colour.size(), QImage::Format_RGB32);
                copy->depth.resize(f.depth.size());
                copy->order.resize(f.order.empty() ? 0 : f.depth.size());
                own = copy->target();
            }
            f.fillTile(own, task - bands, takenOrder);
        }
        if (tasks->takeOver(task)) {
            ++takenOver;
            any = true;
        }
    }
    // The tiles cleared the content box; everything else is background now.
    f.stale = f.tiles > 0 ? f.content : PixelBox{};
    if (any)
        assemble(f, into ? into : freeFrame(&f), *tasks);
}

void ModelRenderer::assemble(ModelFrame& drawn, const std::shared_ptr<ModelFrame>& into,
                             const SharedTasks& tasks) {
    ModelFrame& a = *into;
    const int width = drawn.frame.imageWidth, height = drawn.frame.imageHeight;
    if (a.colour.width() != width || a.colour.height() != height)
        a.colour = QImage(width, height, QImage::Format_RGB32);
    QRgb* const pixels = reinterpret_cast<QRgb*>(a.colour.bits());
    const qsizetype stride = a.colour.bytesPerLine() / 4;
    const QRgb* const source = reinterpret_cast<const QRgb*>(drawn.colour.constBits());
    const qsizetype sourceStride = drawn.colour.bytesPerLine() / 4;
    const auto copyRow = [&](int y, int x0, int x1) {
        if (x0 <= x1)
            std::copy(source + y * sourceStride + x0, source + y * sourceStride + x1 + 1,
                      pixels + y * stride + x0);
    };
    // Outside the content box, row by row: background where the caller took
    // the margin band over (a late worker may still be clearing it there).
    const PixelBox& c = drawn.content;
    for (int y = 0; y < height; ++y) {
        const bool own = tasks.takenOver(y / ModelFrame::marginRows);
        const auto span = [&](int x0, int x1) {
            if (own)
                std::fill(pixels + y * stride + x0, pixels + y * stride + x1 + 1, drawn.background);
            else
                copyRow(y, x0, x1);
        };
        if (drawn.tiles == 0 || y < c.y0 || y > c.y1) {
            span(0, width - 1);
            continue;
        }
        span(0, c.x0 - 1);
        span(c.x1 + 1, width - 1);
    }
    // The tiles the workers finished; the others are there already.
    for (int tile = 0; tile < drawn.tiles; ++tile) {
        if (tasks.takenOver(drawn.marginBands() + tile))
            continue;
        const PixelBox box = drawn.tileBox(tile);
        for (int y = box.y0; y <= box.y1; ++y)
            copyRow(y, box.x0, box.x1);
    }
    a.frame = drawn.frame;
    a.background = drawn.background;
    a.stale = drawn.stale;
    a.staleBackground = drawn.background;
    // Where the late worker is, the image must be cleared whole when it is drawn into again.
    drawn.stale = {0, 0, width - 1, height - 1};
    shown = into;
}

// Projects every point and finds the pixels the scene can f.reach at all.
void ModelRenderer::project(ModelFrame& f) {
    const int parts = std::max(1, std::min(int(f.pointCount / 4096) + 1, maxParts));
    const int threads = phaseThreads(f.pointCount);
    f.screen.resize(std::max(f.screen.size(), f.pointCount));
    struct Extent {
        double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    };
    Extent extents[maxParts];
    workers.run(
        parts,
        [&](int part) {
            Extent e;
            const std::size_t to = partStart(f.pointCount, parts, part + 1);
            for (std::size_t i = partStart(f.pointCount, parts, part); i < to; ++i) {
                const ScreenVertex v = projectToImage(f.points[i], f.frame);
                f.screen[i] = v;
                e.x0 = std::min(e.x0, v.sx);
                e.x1 = std::max(e.x1, v.sx);
                e.y0 = std::min(e.y0, v.sy);
                e.y1 = std::max(e.y1, v.sy);
            }
            extents[part] = e;
        },
        threads);
    Extent all;
    for (int part = 0; part < parts; ++part) {
        all.x0 = std::min(all.x0, extents[part].x0);
        all.x1 = std::max(all.x1, extents[part].x1);
        all.y0 = std::min(all.y0, extents[part].y0);
        all.y1 = std::max(all.y1, extents[part].y1);
    }
    // As each triangle clips its own box: floor and ceil, then the image.
    f.content.x0 = int(std::clamp(std::floor(all.x0), 0.0, double(f.frame.imageWidth)));
    f.content.x1 = int(std::clamp(std::ceil(all.x1), -1.0, f.frame.imageWidth - 1.0));
    f.content.y0 = int(std::clamp(std::floor(all.y0), 0.0, double(f.frame.imageHeight)));
    f.content.y1 = int(std::clamp(std::ceil(all.y1), -1.0, f.frame.imageHeight - 1.0));
    if (f.content.x0 > f.content.x1 || f.content.y0 > f.content.y1)
        f.content = PixelBox{};
}

void ModelRenderer::bin(ModelFrame& f) {
    const int width = f.content.x1 - f.content.x0 + 1, height = f.content.y1 - f.content.y0 + 1;
    f.binned = 0;
    if (width <= 0 || height <= 0) {
        f.tiles = 0;
        return;
    }
    // About twelve f.tiles a thread over what the scene covers, so that a thread
    // slowed down by the rest of the machine holds up little. A scene of few,
    // large triangles is cut into full-width bands instead: every tile a
    // triangle reaches sets it up again.
    const int wanted = 12 * frameThreads;
    if (fixedTileSide > 0) {
        f.tileWidth = f.tileHeight = fixedTileSide;
    } else if (frameThreads == 1 && f.primitiveCount >= 4096) {
        // Alone, f.tiles only serve the depth culling: as few as it allows,
        // since a triangle is set up again in every tile it reaches.
        const int columns = (width + ModelFrame::cullingReach - 1) / ModelFrame::cullingReach;
        const int rows = (height + ModelFrame::cullingReach - 1) / ModelFrame::cullingReach;
        f.tileWidth = (width + columns - 1) / columns;
        f.tileHeight = (height + rows - 1) / rows;
    } else if (f.primitiveCount < 4096) {
        f.tileWidth = width;
        f.tileHeight = std::clamp(height / wanted, 8, 256);
    } else {
        f.tileWidth = f.tileHeight =
            std::clamp(int(std::sqrt(double(width) * height / wanted)), 16, 256);
    }
    f.tileColumns = (width + f.tileWidth - 1) / f.tileWidth;
    f.tiles = f.tileColumns * ((height + f.tileHeight - 1) / f.tileHeight);
    f.chunks = std::max(1, std::min(int(f.primitiveCount / 2048) + 1, 2 * frameThreads));
    if (f.bins.size() < std::size_t(f.chunks) * f.tiles)
        f.bins.resize(std::size_t(f.chunks) * f.tiles);
    if (f.tileOrder.size() < std::size_t(f.tiles))
        f.tileOrder.resize(std::size_t(f.tiles));
    if (f.reach.size() < f.primitiveCount)
        f.reach.resize(std::max(f.primitiveCount, 2 * f.reach.size()));

    const double left = f.content.x0, right = f.content.x1, top = f.content.y0,
                 bottom = f.content.y1;
    workers.run(
        f.chunks,
        [&](int chunk) {
            std::vector<std::uint32_t>* own = f.bins.data() + std::size_t(chunk) * f.tiles;
            for (int b = 0; b < f.tiles; ++b)
                own[b].clear();
            const std::size_t to = partStart(f.primitiveCount, f.chunks, chunk + 1);
            for (std::size_t i = partStart(f.primitiveCount, f.chunks, chunk); i < to; ++i) {
                const ModelFrame::Corners e = f.corners(f.primitives[i]);
                // The same clipping as each triangle does itself: what lies wholly
                // outside the image reaches no tile. Clamping before rounding
                // gives the same whole ends; NaN reaches nothing either way.
                if (std::isnan(e.x0) || std::isnan(e.x1) || std::isnan(e.y0) || std::isnan(e.y1))
                    continue;
                const int x0 = floorOf(std::clamp(e.x0, left, right + 1.0));
                const int x1 = ceilOf(std::clamp(e.x1, left - 1.0, right));
                const int y0 = floorOf(std::clamp(e.y0, top, bottom + 1.0));
                const int y1 = ceilOf(std::clamp(e.y1, top - 1.0, bottom));
                if (x0 > x1 || y0 > y1)
                    continue;
                // At least each triangle's own bound on its depths.
                f.reach[i] = {x0, x1, y0, y1,
                              e.z1 + 1e-7 * (e.z1 - e.z0) +
                                  3e-9 * std::max(std::abs(e.z1), std::abs(e.z0))};
                const int c0 = (x0 - f.content.x0) / f.tileWidth;
                const int c1 = (x1 - f.content.x0) / f.tileWidth;
                const int r0 = (y0 - f.content.y0) / f.tileHeight;
                const int r1 = (y1 - f.content.y0) / f.tileHeight;
                for (int r = r0; r <= r1; ++r)
                    for (int c = c0; c <= c1; ++c)
                        own[r * f.tileColumns + c].push_back(std::uint32_t(i));
            }
        },
        phaseThreads(f.primitiveCount));
    for (std::size_t b = 0; b < std::size_t(f.chunks) * f.tiles; ++b)
        f.binned += f.bins[b].size();
}

void ModelRenderer::paint(QPainter& target, const CoilModelPainter& painter) {
    const int renderedBefore = frames;
    const QImage& model = image(painter);
    const CoilViewState& s = painter.state();
    const double ratio = s.pixelRatio();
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
    if (composed.size() != device) {
        composed = QImage(device, QImage::Format_ARGB32_Premultiplied);
        // Views of horizontal bands of the same pixels, for one painter each.
        const int count = std::min(2 * workers.concurrency(), std::max(1, device.height() / 16));
        composedBands.clear();
        uchar* bits = composed.bits();
        for (int band = 0; band < count; ++band) {
            const int from = int(partStart(std::size_t(device.height()), count, band));
            const int to = int(partStart(std::size_t(device.height()), count, band + 1));
            composedBands.push_back({QImage(bits, device.width(), device.height(),
                                            composed.bytesPerLine(), composed.format()),
                                     QRect(0, from, device.width(), to - from)});
        }
    }
    composed.setDevicePixelRatio(ratio);
    // Each band paints the whole picture clipped to its rows, with the same
    // transformation as one painter on the whole image: the same pixels.
    const QRectF widget(0.0, 0.0, s.size.width(), s.size.height());
    workers.run(
        int(composedBands.size()),
        [&](int band) {
            QPainter p(&composedBands[std::size_t(band)].view);
            p.setClipRect(composedBands[std::size_t(band)].rows);
            p.setWorldTransform(QTransform::fromScale(ratio, ratio));
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.fillRect(widget, shown->background);
            p.drawImage(widget, model);
        },
        frameThreads);
    composedValid = true;
}
