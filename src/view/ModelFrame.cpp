#include "view/ModelFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Lowest stored depth of each square block of a tile. Depths only grow while a
// frame is drawn, so a minimum taken once stays a lower bound: a primitive
// whose depth bound does not exceed it in every block it touches cannot win a
// pixel there, and skipping it changes nothing.
class BlockDepths {
public:
    static constexpr int side = 8;
    static constexpr int most = 32;           // blocks along a tile side
    static constexpr int reach = side * most; // pixels along the largest tile side
    static_assert(reach == ModelFrame::cullingReach);

    BlockDepths(const RasterTarget& target, const PixelBox& box)
        : target(target)
        , box(box)
        , columns((box.x1 - box.x0) / side + 1)
        , rows((box.y1 - box.y0) / side + 1) {}

    bool usable() const { return columns <= most && rows <= most; }

    void measure() {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const int x0 = box.x0 + c * side, x1 = std::min(x0 + side - 1, box.x1);
                const int y0 = box.y0 + r * side, y1 = std::min(y0 + side - 1, box.y1);
                float lowest = std::numeric_limits<float>::infinity();
                for (int y = y0; y <= y1; ++y) {
                    const float* row = target.depth + y * target.depthStride;
                    for (int x = x0; x <= x1; ++x)
                        lowest = std::min(lowest, row[x]);
                }
                minimum[r * most + c] = lowest;
            }
        measured = true;
    }

    // True when nothing with depths up to `top` can win a pixel of the box.
    bool hides(int x0, int y0, int x1, int y1, double top) const {
        if (!measured)
            return false;
        const int c0 = (x0 - box.x0) / side, c1 = (x1 - box.x0) / side;
        const int r0 = (y0 - box.y0) / side, r1 = (y1 - box.y0) / side;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (!(minimum[r * most + c] > top))
                    return false;
        return true;
    }

private:
    const RasterTarget& target;
    PixelBox box;
    int columns, rows;
    bool measured = false;
    float minimum[most * most];
};

} // namespace

ModelFrame::Corners ModelFrame::corners(const Primitive& p) const {
    const ScreenVertex& first = screen[p.v[0]];
    Corners e{first.sx, first.sy, first.z, first.sx, first.sy, first.z};
    for (int k = 1; k < (p.v[3] == noVertex ? 3 : 4); ++k) {
        const ScreenVertex& v = screen[p.v[k]];
        e.x0 = std::min(e.x0, v.sx);
        e.x1 = std::max(e.x1, v.sx);
        e.y0 = std::min(e.y0, v.sy);
        e.y1 = std::max(e.y1, v.sy);
        e.z0 = std::min(e.z0, v.z);
        e.z1 = std::max(e.z1, v.z);
    }
    return e;
}

// Background colour where the scene cannot reach; its depth is never read.
// Only what the last frame left there needs it again.
void ModelFrame::clearMargin(const RasterTarget& target, int band) const {
    const int rowFrom = std::max(band * marginRows, clearing.y0);
    const int rowTo = std::min({(band + 1) * marginRows, frame.imageHeight, clearing.y1 + 1}) - 1;
    const bool columns = tiles > 0;
    for (int y = rowFrom; y <= rowTo; ++y) {
        QRgb* row = target.pixels + y * target.pixelStride;
        if (!columns || y < content.y0 || y > content.y1) {
            std::fill(row + clearing.x0, row + clearing.x1 + 1, background);
            continue;
        }
        // Left and right of the content box, within the clearing columns.
        const int leftEnd = std::min(content.x0, clearing.x1 + 1);
        const int rightStart = std::max(content.x1 + 1, clearing.x0);
        if (clearing.x0 < leftEnd)
            std::fill(row + clearing.x0, row + leftEnd, background);
        if (rightStart <= clearing.x1)
            std::fill(row + rightStart, row + clearing.x1 + 1, background);
    }
}

namespace {

// Boxes up to this many pixels are checked against their stored depths.
constexpr int fewPixels = 32;

// True when every stored depth of the box is above `top`: nothing with
// depths up to it can win a pixel there, not even a tie.
bool beaten(const RasterTarget& target, int x0, int x1, int y0, int y1, double top) {
    for (int y = y0; y <= y1; ++y) {
        const float* row = target.depth + y * target.depthStride;
        for (int x = x0; x <= x1; ++x)
            if (!(row[x] > top))
                return false;
    }
    return true;
}

} // namespace

// The tile's primitives by falling depth bound in buckets, each bucket in drawing order.
void ModelFrame::nearestFirst(int tile, std::vector<std::uint32_t>& sorted) const {
    constexpr int buckets = 1024;
    double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
    std::size_t count = 0;
    for (int chunk = 0; chunk < chunks; ++chunk)
        for (const std::uint32_t i : bins[std::size_t(chunk) * tiles + tile]) {
            lowest = std::min(lowest, reach[i].top);
            highest = std::max(highest, reach[i].top);
            ++count;
        }
    const double scale = highest > lowest ? (buckets - 1) / (highest - lowest) : 0.0;
    const auto bucket = [&](std::uint32_t i) {
        const double at = (highest - reach[i].top) * scale;
        return at > 0.0 ? (at < buckets - 1.0 ? int(at) : buckets - 1) : 0;
    };
    int starts[buckets + 1] = {};
    for (int chunk = 0; chunk < chunks; ++chunk)
        for (const std::uint32_t i : bins[std::size_t(chunk) * tiles + tile])
            ++starts[bucket(i) + 1];
    for (int b = 0; b < buckets; ++b)
        starts[b + 1] += starts[b];
    sorted.resize(count);
    for (int chunk = 0; chunk < chunks; ++chunk)
        for (const std::uint32_t i : bins[std::size_t(chunk) * tiles + tile])
            sorted[std::size_t(starts[bucket(i)]++)] = i;
}

void ModelFrame::fillTile(const RasterTarget& frameTarget, int tile,
                          std::vector<std::uint32_t>& sorted) const {
    // Drawing keys only where the primitives come out of order.
    const bool dense = primitiveCount >= denseScene;
    RasterTarget target = frameTarget;
    if (!dense)
        target.order = nullptr;
    const PixelBox box = tileBox(tile);
    for (int y = box.y0; y <= box.y1; ++y) {
        std::fill(target.pixels + y * target.pixelStride + box.x0,
                  target.pixels + y * target.pixelStride + box.x1 + 1, background);
        std::fill(target.depth + y * target.depthStride + box.x0,
                  target.depth + y * target.depthStride + box.x1 + 1,
                  -std::numeric_limits<float>::infinity());
        if (dense)
            std::fill(target.order + y * target.depthStride + box.x0,
                      target.order + y * target.depthStride + box.x1 + 1, 0u);
    }
    BlockDepths blocks(target, box);
    const bool culling = blocks.usable();
    // A dense scene goes nearest first, so that what lies behind finds its
    // pixels taken and is skipped; the drawing keys keep the image of the
    // drawing order, so a rough order does: buckets of the depth bound, each
    // in drawing order. A lighter one keeps the drawing order, where the
    // former comes first and hides much of the helix behind it.
    int measureAfter = 0; // primitives before the blocks are first measured
    if (dense) {
        nearestFirst(tile, sorted);
        // The first quarter holds most of what hides the rest.
        measureAfter = std::max(64, int(sorted.size()) / 4);
    } else {
        sorted.clear();
        for (int chunk = 0; chunk < chunks; ++chunk)
            for (const std::uint32_t i : bins[std::size_t(chunk) * tiles + tile]) {
                sorted.push_back(i);
                measureAfter += i < helixStart ? 1 : 0;
            }
        if (measureAfter == 0 || helixStart == 0)
            measureAfter = std::numeric_limits<int>::max() / 2;
    }
    int sinceMeasured = 0;
    // Measuring reads the whole tile: not more often than a few reads a primitive.
    const int measureEvery = std::max(1024, (box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1) / 4);
    for (const std::uint32_t i : sorted) {
        const Primitive& p = primitives[i];
        if (culling && ++sinceMeasured > measureAfter) {
            blocks.measure();
            sinceMeasured = 0;
            measureAfter = measureEvery;
        }
        // Within the tile, as the bin clipped it to the content box.
        const Reach& r = reach[i];
        const int x0 = std::max(r.x0, box.x0), x1 = std::min(r.x1, box.x1);
        const int y0 = std::max(r.y0, box.y0), y1 = std::min(r.y1, box.y1);
        if (!(x0 <= x1 && y0 <= y1))
            continue;
        // A few pixels are cheaper to look at than to set the triangles up
        // for; a larger box asks the blocks.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) <= fewPixels
                ? beaten(target, x0, x1, y0, y1, r.top)
                : culling && blocks.hides(x0, y0, x1, y1, r.top))
            continue;
        fillTriangle(target, frame, box, points[p.v[0]], points[p.v[1]], points[p.v[2]],
                     screen[p.v[0]], screen[p.v[1]], screen[p.v[2]], p.colour, 2 * i);
        if (p.v[3] != noVertex)
            fillTriangle(target, frame, box, points[p.v[0]], points[p.v[2]], points[p.v[3]],
                         screen[p.v[0]], screen[p.v[2]], screen[p.v[3]], p.colour, 2 * i + 1);
    }
}

PixelBox ModelFrame::tileBox(int tile) const {
    PixelBox box;
    box.x0 = content.x0 + (tile % tileColumns) * tileWidth;
    box.y0 = content.y0 + (tile / tileColumns) * tileHeight;
    box.x1 = std::min(box.x0 + tileWidth - 1, content.x1);
    box.y1 = std::min(box.y0 + tileHeight - 1, content.y1);
    return box;
}

// Someone may still hold the last image: bits() then gives this frame fresh
// storage. Taken once, before the tiles share it.
RasterTarget ModelFrame::target() {
    return {reinterpret_cast<QRgb*>(colour.bits()), colour.bytesPerLine() / 4, depth.data(),
            frame.imageWidth, order.data()};
}
