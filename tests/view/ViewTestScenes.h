#pragma once

#include "view/CoilViewState.h"

#include <QColor>
#include <QImage>
#include <QMetaType>

#include <cstdlib>

// Coils used across the view tests.
namespace scenes {

// The report's coil: D1 25, H 25, B 16, dCu 1.0, dIso 1.06; three layers of 23 turns.
inline CoilViewState reportCoil(int width, int height) {
    CoilViewState s;
    s.geometry = {25.0, 25.0, 16.0, 1.0, 1.06};
    s.row.layers = 3;
    s.row.totalTurns = 69;
    s.size = QSize(width, height);
    return s;
}

inline CoilViewState withRow(CoilViewState s, int layers, int totalTurns,
                             bool singleLayer = false) {
    s.row.layers = layers;
    s.row.totalTurns = totalTurns;
    s.singleLayer = singleLayer;
    return s;
}

// Multilayer coil whose layers hold `turns` turns of 1.06 mm wire.
inline CoilViewState turnsPerLayer(int turns, int layers, int width, int height) {
    CoilViewState s = reportCoil(width, height);
    s.geometry.lengthMm = turns * 1.06;
    s.row.layers = layers;
    s.row.totalTurns = turns * layers;
    return s;
}

inline bool sameColour(QRgb pixel, const char* colour, int tolerance = 0) {
    const QColor c(colour);
    return std::abs(qRed(pixel) - c.red()) <= tolerance &&
           std::abs(qGreen(pixel) - c.green()) <= tolerance &&
           std::abs(qBlue(pixel) - c.blue()) <= tolerance;
}

} // namespace scenes

Q_DECLARE_METATYPE(CoilViewState)
