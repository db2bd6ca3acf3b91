#pragma once

#include "view/DepthRasterizer.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

// One model frame as its tiles draw it: the scene, how it is cut into tiles,
// and the pixels they fill. A worker still drawing a tile of a frame the
// renderer has moved on from keeps its frame alive, and the renderer draws no
// new frame into it until that worker is done: nothing a tile reads changes
// under it, and its late pixels land where nobody looks.
struct ModelFrame {
    // One triangle (fourth vertex unused) or two sharing an edge: (v0, v1, v2)
    // then (v0, v2, v3), the two halves of a helix quad in their drawing order.
    struct Primitive {
        std::uint32_t v[4];
        QRgb colour;
    };
    static constexpr std::uint32_t noVertex = 0xffffffffu;
    // The pixel box and depth bound a binned primitive reaches within the
    // content box, worked out once for every tile it meets.
    struct Reach {
        int x0, x1, y0, y1;
        double top;
    };
    // Smallest and largest image position and depth of a primitive's corners.
    struct Corners {
        double x0, y0, z0, x1, y1, z1;
    };

    // Scenes of this many primitives and more are drawn nearest first.
    static constexpr std::size_t denseScene = 32768;
    // Rows of the image one margin task clears.
    static constexpr int marginRows = 64;
    // The largest tile side the depth culling covers.
    static constexpr int cullingReach = 256;

    Corners corners(const Primitive& p) const;
    PixelBox tileBox(int tile) const;
    int marginBands() const { return (frame.imageHeight + marginRows - 1) / marginRows; }
    // The colour, depth and drawing keys of the whole image.
    RasterTarget target();
    // Fills one tile; `sorted` is the caller's room for its primitives in drawing order.
    void fillTile(const RasterTarget& target, int tile, std::vector<std::uint32_t>& sorted) const;
    // Background where the scene cannot reach, in one band of rows; only what
    // the last frame in this image left there (`clearing`) needs it again.
    void clearMargin(const RasterTarget& target, int band) const;

    RasterFrame frame;
    QRgb background = 0;
    QImage colour;
    std::vector<float> depth;
    std::vector<std::uint32_t> order; // drawing key of each pixel's triangle
    // Where the colour image may hold something other than the background:
    // only that part of the margin needs clearing again.
    PixelBox stale;
    QRgb staleBackground = 0;
    // The stale box this frame's margin bands clear: theirs alone, so that
    // `stale` can be moved on while a late worker still clears.
    PixelBox clearing;

    // Sizes are kept apart from the vectors so that their storage is reused
    // from frame to frame.
    std::vector<QVector3D> points;
    std::vector<ScreenVertex> screen;
    std::vector<Primitive> primitives;
    std::size_t pointCount = 0;
    std::size_t primitiveCount = 0;
    std::size_t helixStart = 0; // first helix primitive; those before it are the former

    PixelBox content; // pixels the scene's points reach, within the image
    int tileWidth = 16;
    int tileHeight = 16;
    int tileColumns = 0;
    int tiles = 0;
    int chunks = 0;
    std::size_t binned = 0; // primitives in all bins: the frame's share of triangle work
    std::vector<std::vector<std::uint32_t>> bins; // chunk-major: bins[chunk * tiles + tile]
    std::vector<Reach> reach;                     // by primitive, for those binned
    // Each tile's primitives in the order it draws them, for the thread that drew the tile.
    std::vector<std::vector<std::uint32_t>> tileOrder;

    // Set while tiles of this frame may still be drawn by a worker.
    std::atomic<bool> busy{false};

private:
    void nearestFirst(int tile, std::vector<std::uint32_t>& sorted) const;
};
