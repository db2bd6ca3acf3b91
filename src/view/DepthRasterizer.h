#pragma once

#include "view/RasterFrame.h"

#include <QImage>

// Fills flat-shaded, two-sided lit triangles into an RGB32 image with its own
// depth buffer (larger z is nearer). Pixels are sampled at their centres.
class DepthRasterizer final : public TriangleSink {
public:
    // image: frame.imageWidth x frame.imageHeight, RGB32; depth: W*Hi floats, row-major.
    DepthRasterizer(QImage& image, float* depth, const RasterFrame& frame);
    // Raw form: strides in elements, so that a caller may place the frame inside a larger buffer.
    DepthRasterizer(QRgb* pixels, qsizetype pixelStride, float* depth, qsizetype depthStride,
                    const RasterFrame& frame);

    void rasterizeTriangle(const QVector3D& a, const QVector3D& b, const QVector3D& c,
                           QRgb colour) override;

    // The lit colour of a triangle: diffuse plus a warm specular highlight.
    static QRgb shade(const QVector3D& a, const QVector3D& b, const QVector3D& c, QRgb colour,
                      const QVector3D& light, const QVector3D& halfVector);

private:
    QRgb* pixels;
    qsizetype pixelStride;
    float* depth;
    qsizetype depthStride;
    RasterFrame frame;
};
