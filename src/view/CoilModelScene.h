#pragma once

#include "view/ModelLayout.h"
#include "view/RasterFrame.h"

#include <array>

// Builds the triangles of the coil model (former, winding, end faces), turns
// every point by the camera rotation and hands them to a sink in drawing order.
class CoilModelScene {
public:
    static constexpr int cylinderSegments = 96;
    static constexpr int ringPoints = 10;
    using Ring = std::array<QVector3D, ringPoints>;

    CoilModelScene(const ModelLayout& layout, TriangleSink& sink);

    // Former, then the winding (helix or envelope), then the end faces.
    void build();

    // Cylinder around the x axis from -halfLength to +halfLength, optionally closed.
    void drawCylinder(double radius, double halfLength, QRgb colour, bool caps);
    // Rotated cross-section of the wire at one helix station (0 .. stations).
    Ring helixRing(int station) const;
    void drawHelix() const;
    const ModelLayout& frameLayout() const { return layout; }
    // Flat rings from the former radius to the outer radius at both winding ends.
    void drawEndFaces();

private:
    QVector3D turned(double x, double y, double z) const;

    const ModelLayout& layout;
    TriangleSink& sink;
};

// Colours of the model's materials.
constexpr QRgb formerColour = 0xffc5dce6;
constexpr QRgb copperColour = 0xffd38d4d;
