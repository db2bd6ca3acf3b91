#pragma once

#include "view/CoilViewState.h"
#include "view/ModelLayout.h"
#include "view/RasterFrame.h"

#include <QColor>
#include <QImage>

class ModelRenderer;
class QPainter;

// Paints the shaded 3D model: the triangles are rasterized with a depth buffer
// into a supersampled image, which is scaled down smoothly onto the painter.
class CoilModelPainter {
public:
    explicit CoilModelPainter(const CoilViewState& state);

    const ModelLayout& layout() const { return frameLayout; }
    const CoilViewState& state() const { return viewState; }
    RasterFrame frame() const;
    QColor background() const;
    QColor textColour() const;
    QString caption() const;

    // The supersampled image filled with the background, before any triangle.
    QImage blankImage() const;
    // Feeds the model's triangles to a sink in drawing order.
    void buildScene(TriangleSink& sink) const;
    // The supersampled model image (W x Hi).
    QImage renderImage() const;

    // The whole model: image, caption and hint. A widget passes the renderer
    // it keeps, so that its buffers and its last frame are reused.
    void paint(QPainter& painter) const;
    void paint(QPainter& painter, ModelRenderer& renderer) const;
    // Caption and hint, drawn over the image.
    void paintTexts(QPainter& painter) const;

private:
    CoilViewState viewState;
    ModelLayout frameLayout;
};
