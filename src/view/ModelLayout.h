#pragma once

#include "view/CoilViewState.h"

#include <QMatrix4x4>

// Derived values of one model frame; model space in mm, x along the coil
// axis, y up, z towards the viewer, coil centred on the origin.
struct ModelLayout {
    double formerRadius = 0;     // r
    double outerRadius = 0;      // R, outside of the winding
    double formerHalfLength = 0; // the former overhangs the winding by one wire each side
    double wireRadius = 0;       // tube radius of the modelled wire
    double pixelsPerMm = 0;      // k, widget pixels per mm
    double supersampling = 0;    // ss, image pixels per widget pixel on a plain screen
    double pixelScale = 0;       // ss times the device pixel ratio: image pixels per widget pixel
    int imageWidth = 1;          // W
    int imageHeight = 1;         // Hi
    int modelledTurns = 0;       // J, turns of the outermost layer
    double windingLengthMm = 0;  // f, axial length of the winding
    bool simplified = false;     // too many turns: a plain cylinder stands for the helix
    bool endFaces = false;       // the flat end rings of the winding block are drawn
    double helixRadius = 0;      // rho, centre line of the wire
    double helixLengthMm = 0;    // Lh, axial travel of the centre line
    int stations = 0;            // S, wire cross-sections along the helix (0 when simplified)
    QMatrix4x4 rotation;         // M
};

// Above this many turns in the modelled layer the helix gives way to the envelope.
constexpr int maxHelixTurns = 500;

ModelLayout modelLayout(const CoilViewState& state);
