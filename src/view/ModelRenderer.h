#pragma once

#include "view/CoilViewState.h"
#include "view/ModelFrame.h"
#include "view/RenderThreads.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

class CoilModelPainter;
class QPainter;
class RasterWorkers;
class SharedTasks;

// Renders model frames into buffers that live as long as the renderer, so that
// a frame allocates nothing once the size has been seen. The part of the image
// the scene reaches is cut into square tiles that the shared workers fill in
// parallel, each tile taking the triangles that reach it in drawing order: the
// result is the image a single pass over all triangles gives, pixel for pixel.
// The frame never waits for a worker the system has descheduled: once every
// tile has been drawn, the calling thread draws those still unfinished again
// itself and keeps whichever copy is done first. A frame equal to the last one
// is not rasterized again.
class ModelRenderer {
public:
    ModelRenderer();
    explicit ModelRenderer(RasterWorkers& workers);

    // The supersampled model image of the painter's frame (W x Hi, RGB32).
    const QImage& image(const CoilModelPainter& painter);
    // The whole model as the widget shows it: the image scaled smoothly into
    // the widget rectangle, then caption and hint.
    void paint(QPainter& target, const CoilModelPainter& painter);

    // Forgets the last frame, so that the next one is rasterized whatever it shows.
    void invalidate() { valid = false; }
    // How many frames have been rasterized so far.
    int renderedFrames() const { return frames; }
    // Tile side in pixels, 0 for one chosen from the scene; tests vary it to
    // show that the cut leaves no trace.
    void setTileSide(int pixels);
    // Threads a frame uses, the caller included; nothing lets the renderer
    // choose from the machine's load and recent frames.
    void setThreads(std::optional<int> threads) { threadChoice.setFixed(threads); }
    // Threads the last frame used.
    int lastThreads() const { return frameThreads; }

    // Tiles and margin bands of the frames so far that the calling thread
    // took over from a worker that had not finished them.
    int takenOverTasks() const { return takenOver; }

private:
    friend class ModelMeshSink;
    void rasterize(const CoilModelPainter& painter);
    // A frame no worker is still drawing, the one shown last if it can be.
    std::shared_ptr<ModelFrame> freeFrame(const ModelFrame* besides = nullptr);
    // Threads for a phase over `items` points or primitives: the frame's, or
    // the caller alone where the phase is too small to share.
    int phaseThreads(std::size_t items) const;
    void project(ModelFrame& f);
    void bin(ModelFrame& f);
    void drawTiles(const std::shared_ptr<ModelFrame>& f);
    // Completes the image of `into`, which holds the tiles the caller took
    // over, with the rest of `drawn`: a worker still writes into `drawn`.
    void assemble(ModelFrame& drawn, const std::shared_ptr<ModelFrame>& into,
                  const SharedTasks& tasks);
    void compose(const QImage& model, const CoilViewState& state, const QSize& device,
                 double ratio);

    RasterWorkers& workers;
    RenderThreads threadChoice;
    int frameThreads = 1; // of the frame being drawn
    static constexpr int maxParts = 64;
    int fixedTileSide = 0;
    int frames = 0;
    bool valid = false;
    CoilViewState lastState;

    std::vector<std::shared_ptr<ModelFrame>> pool; // every frame so far, for reuse
    std::shared_ptr<ModelFrame> shown;             // whose colour image() returns
    int takenOver = 0;
    // The calling thread's room for a tile's primitives, when it takes one over.
    std::vector<std::uint32_t> takenOrder;

    QImage composed; // the model scaled to the widget, in device pixels
    struct ComposedBand {
        QImage view; // over composed's pixels, pixel ratio 1
        QRect rows;
    };
    std::vector<ComposedBand> composedBands;
    bool composedValid = false;
};
