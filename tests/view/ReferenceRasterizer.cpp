#include "ReferenceRasterizer.h"

#include "view/CoilModelPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct ScreenPoint {
    double sx, sy, z;
};

} // namespace

ReferenceRasterizer::ReferenceRasterizer(QImage& targetImage, std::vector<float>& depthBuffer,
                                         const RasterFrame& rasterFrame)
    : image(targetImage)
    , depth(depthBuffer)
    , frame(rasterFrame) {}

void ReferenceRasterizer::rasterizeTriangle(const QVector3D& a, const QVector3D& b,
                                            const QVector3D& c, QRgb colour) {
    // Flat, two-sided lighting.
    const QVector3D n = QVector3D::crossProduct(b - a, c - a).normalized();
    const float d = std::abs(QVector3D::dotProduct(n, frame.light)) * 0.52f + 0.48f;
    const float e = std::pow(std::abs(QVector3D::dotProduct(n, frame.halfVector)), 28.0f) * 0.32f;
    const int red = std::min(int(qRed(colour) * d + 255.0f * e), 255);
    const int green = std::min(int(qGreen(colour) * d + 225.0f * e), 255);
    const int blue = std::min(int(qBlue(colour) * d + 175.0f * e), 255);
    const QRgb shaded = qRgb(red, green, blue);

    const double w = frame.widgetWidth, h = frame.widgetHeight;
    const double k = frame.pixelsPerMm, ss = frame.supersampling;
    const auto project = [&](const QVector3D& p) {
        return ScreenPoint{(w / 2.0 + p.x() * k) * ss, (h / 2.0 - p.y() * k) * ss, p.z()};
    };
    const ScreenPoint A = project(a), B = project(b), C = project(c);

    const double D = (A.sy - C.sy) * (C.sx - B.sx) + (A.sx - C.sx) * (B.sy - C.sy);
    if (std::abs(D) < 1e-10)
        return;

    const double minX = std::max(std::floor(std::min({A.sx, B.sx, C.sx})), 0.0);
    const double maxX =
        std::min(std::ceil(std::max({A.sx, B.sx, C.sx})), double(frame.imageWidth - 1));
    const double minY = std::max(std::floor(std::min({A.sy, B.sy, C.sy})), 0.0);
    const double maxY =
        std::min(std::ceil(std::max({A.sy, B.sy, C.sy})), double(frame.imageHeight - 1));
    if (minX > maxX || minY > maxY)
        return;

    for (int y = int(minY); y <= int(maxY); ++y) {
        for (int x = int(minX); x <= int(maxX); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double lA = ((B.sy - C.sy) * (px - C.sx) + (C.sx - B.sx) * (py - C.sy)) / D;
            const double lB = ((C.sy - A.sy) * (px - C.sx) + (A.sx - C.sx) * (py - C.sy)) / D;
            const double lC = 1.0 - lA - lB;
            if (lA < -1e-8 || lB < -1e-8 || lC < -1e-8)
                continue;
            const float z = float(lA * A.z + lB * B.z + lC * C.z);
            float& stored = depth[std::size_t(y) * frame.imageWidth + x];
            if (z > stored) {
                stored = z;
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] = shaded;
            }
        }
    }
}

QImage referenceModelImage(const CoilModelPainter& painter) {
    QImage image = painter.blankImage();
    std::vector<float> depth(std::size_t(image.width()) * image.height(),
                             -std::numeric_limits<float>::infinity());
    ReferenceRasterizer rasterizer(image, depth, painter.frame());
    painter.buildScene(rasterizer);
    return image;
}
