#pragma once

#include <QRgb>
#include <QVector3D>

// Per-frame constants shared by every rasterizer of the model: image and
// widget sizes, the model scale and the two light vectors.
struct RasterFrame {
    int imageWidth = 1;       // W
    int imageHeight = 1;      // Hi
    double widgetWidth = 0;   // w
    double widgetHeight = 0;  // h
    double pixelsPerMm = 1;   // k
    double supersampling = 1; // ss
    QVector3D light;          // unit vector towards the light
    QVector3D halfVector;     // unit half vector between light and viewer
};

// Light from the upper left front; the viewer looks along -z.
QVector3D modelLightDirection();
QVector3D modelHalfVector();

class CoilModelScene;

// Receives the rotated triangles of the model in drawing order.
class TriangleSink {
public:
    virtual ~TriangleSink() = default;
    virtual void rasterizeTriangle(const QVector3D& a, const QVector3D& b, const QVector3D& c,
                                   QRgb colour) = 0;
    // The wire helix, in its place in the drawing order. By default it arrives
    // triangle by triangle; a sink may take the rings whole instead.
    virtual void addHelix(const CoilModelScene& scene);
};
