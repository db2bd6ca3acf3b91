#include "view/CoilModelScene.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

double segmentAngle(int j) {
    return j * pi / 48.0;
}

struct Vec {
    double x, y, z;
};

Vec normalizedVec(const Vec& v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / len, v.y / len, v.z / len};
}

Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

CoilModelScene::CoilModelScene(const ModelLayout& modelLayout, TriangleSink& triangleSink)
    : layout(modelLayout)
    , sink(triangleSink) {}

QVector3D CoilModelScene::turned(double x, double y, double z) const {
    return layout.rotation.map(QVector3D(float(x), float(y), float(z)));
}

void CoilModelScene::build() {
    drawCylinder(layout.formerRadius, layout.formerHalfLength, formerColour, true);
    if (layout.simplified)
        drawCylinder(layout.outerRadius, layout.windingLengthMm / 2.0, copperColour, false);
    else
        sink.addHelix(*this);
    if (layout.endFaces)
        drawEndFaces();
}

void CoilModelScene::drawCylinder(double radius, double halfLength, QRgb colour, bool caps) {
    const QVector3D leftCentre = turned(-halfLength, 0.0, 0.0);
    const QVector3D rightCentre = turned(halfLength, 0.0, 0.0);
    for (int j = 0; j < cylinderSegments; ++j) {
        const double t0 = segmentAngle(j), t1 = segmentAngle(j + 1);
        const double y0 = radius * std::cos(t0), z0 = radius * std::sin(t0);
        const double y1 = radius * std::cos(t1), z1 = radius * std::sin(t1);
        const QVector3D leftFirst = turned(-halfLength, y0, z0);
        const QVector3D rightFirst = turned(halfLength, y0, z0);
        const QVector3D rightSecond = turned(halfLength, y1, z1);
        const QVector3D leftSecond = turned(-halfLength, y1, z1);
        sink.rasterizeTriangle(leftFirst, rightFirst, rightSecond, colour);
        sink.rasterizeTriangle(leftFirst, rightSecond, leftSecond, colour);
        if (caps) {
            sink.rasterizeTriangle(leftCentre, leftSecond, leftFirst, colour);
            sink.rasterizeTriangle(rightCentre, rightFirst, rightSecond, colour);
        }
    }
}

CoilModelScene::Ring CoilModelScene::helixRing(int station) const {
    const int turns = layout.modelledTurns;
    const double rho = layout.helixRadius;
    const double travel = layout.helixLengthMm;
    const double tau = double(station) / layout.stations;
    const double phi = 2.0 * pi * turns * tau;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);

    const Vec centre{-travel / 2.0 + tau * travel, rho * cosPhi, rho * sinPhi};
    const Vec tangent = normalizedVec({travel / (2.0 * pi * turns), -rho * sinPhi, rho * cosPhi});
    const Vec radial{0.0, cosPhi, sinPhi};
    const Vec binormal = normalizedVec(cross(tangent, radial));

    // The cross-section angles are the same at every station.
    static const std::array<std::array<double, 2>, ringPoints> section = [] {
        std::array<std::array<double, 2>, ringPoints> angles{};
        for (int k = 0; k < ringPoints; ++k) {
            const double psi = 2.0 * pi * k / ringPoints;
            angles[k] = {std::cos(psi), std::sin(psi)};
        }
        return angles;
    }();

    Ring ring;
    for (int k = 0; k < ringPoints; ++k) {
        const double u = layout.wireRadius * section[k][0];
        const double v = layout.wireRadius * section[k][1];
        ring[k] = turned(centre.x + u * radial.x + v * binormal.x,
                         centre.y + u * radial.y + v * binormal.y,
                         centre.z + u * radial.z + v * binormal.z);
    }
    return ring;
}

void CoilModelScene::drawHelix() const {
    if (layout.stations < 1 || layout.modelledTurns < 1)
        return;
    Ring previous = helixRing(0);
    for (int i = 1; i <= layout.stations; ++i) {
        const Ring current = helixRing(i);
        for (int k = 0; k < ringPoints; ++k) {
            const int next = (k + 1) % ringPoints;
            sink.rasterizeTriangle(previous[k], current[k], current[next], copperColour);
            sink.rasterizeTriangle(previous[k], current[next], previous[next], copperColour);
        }
        previous = current;
    }
}

void CoilModelScene::drawEndFaces() {
    const double r = layout.formerRadius, outer = layout.outerRadius;
    for (const double x : {-layout.windingLengthMm / 2.0, layout.windingLengthMm / 2.0}) {
        for (int j = 0; j < cylinderSegments; ++j) {
            const double t0 = segmentAngle(j), t1 = segmentAngle(j + 1);
            const QVector3D a = turned(x, r * std::cos(t1), r * std::sin(t1));
            const QVector3D b = turned(x, outer * std::cos(t1), outer * std::sin(t1));
            const QVector3D c = turned(x, outer * std::cos(t0), outer * std::sin(t0));
            const QVector3D d = turned(x, r * std::cos(t0), r * std::sin(t0));
            sink.rasterizeTriangle(d, c, b, copperColour);
            sink.rasterizeTriangle(d, b, a, copperColour);
        }
    }
}
