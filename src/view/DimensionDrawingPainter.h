#pragma once

#include "view/CoilViewState.h"

class QPainter;

// Positions of the side section, in widget pixels; one scale for both axes.
struct DimensionLayout {
    double outerDiameterMm = 0;    // Dext: the winding actually drawn
    double envelopeDiameterMm = 0; // Denv: the largest the radial space allows
    double scale = 0;              // s, px per mm
    double left = 0;               // x0, left end of H
    double right = 0;              // xr, right end of H
    double axisY = 0;              // cy
    int turnsDrawn = 0;            // count: turns of one layer
    double windingLength = 0;      // wlen, px
    double windingThickness = 0;   // g, px
    double windingLeft = 0;        // xw
    bool separators = false;       // turn separators are drawn
};

// Paints the dimensioned longitudinal section of the coil onto a painter whose
// background is already filled.
class DimensionDrawingPainter {
public:
    explicit DimensionDrawingPainter(const CoilViewState& state);

    const DimensionLayout& layout() const { return geometryLayout; }
    void paint(QPainter& painter) const;

private:
    CoilViewState state;
    DimensionLayout geometryLayout;
};
