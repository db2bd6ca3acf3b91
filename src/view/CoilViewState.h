#pragma once

#include "coil/CoilGeometry.h"
#include "coil/Winding.h"

#include <QSize>
#include <QString>

// Everything the two painters read from a CoilView, as a plain value so that
// the drawing and the model can be rendered without a widget.
struct CoilViewState {
    coil::CoilGeometry geometry;
    coil::LayerResult row;
    bool singleLayer = false;
    bool dark = false;
    double yaw = -28.0;  // degrees
    double pitch = 24.0; // degrees
    double zoom = 1.0;
    QString hint;
    QString simplifiedSuffix;
    QSize size; // widget size in pixels
    // Device pixels per widget pixel: the model is rasterized this much finer.
    double devicePixelRatio = 1.0;

    // devicePixelRatio, or 1 where it is not a usable ratio.
    double pixelRatio() const { return devicePixelRatio > 0.0 ? devicePixelRatio : 1.0; }
};
