#pragma once

#include "view/RasterFrame.h"

#include <QImage>

#include <vector>

// The model rasterizer written the plain way: per triangle the whole clipped
// bounding box, and the barycentric test at every pixel centre. The production
// rasterizer must give the same image, pixel for pixel.
class ReferenceRasterizer final : public TriangleSink {
public:
    ReferenceRasterizer(QImage& image, std::vector<float>& depth, const RasterFrame& frame);

    void rasterizeTriangle(const QVector3D& a, const QVector3D& b, const QVector3D& c,
                           QRgb colour) override;

private:
    QImage& image;
    std::vector<float>& depth;
    RasterFrame frame;
};

// Renders a whole frame of triangles with the reference rasterizer.
class CoilModelPainter;
QImage referenceModelImage(const CoilModelPainter& painter);
