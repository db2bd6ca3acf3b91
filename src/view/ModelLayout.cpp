/*
 * Derives the sizes, scale and rotation of one model frame from the view state, later values
 * building on earlier ones.
 */
#include "view/ModelLayout.h"

#include <algorithm>
#include <cmath>

ModelLayout modelLayout(const CoilViewState& state) {
    const coil::CoilGeometry& g = state.geometry;
    const int n = state.row.layers;
    const double w = state.size.width();
    const double h = state.size.height();
    const double dIso = g.insulatedMm;

    ModelLayout m;
    m.formerRadius = g.formerMm / 2.0;
    m.outerRadius = m.formerRadius + n * dIso;
    m.formerHalfLength = g.lengthMm / 2.0 + dIso;
    m.wireRadius = dIso / 2.0;
    const double margin = state.dark ? 80.0 : 100.0;
    // Dividing by the diagonal of length and diameter keeps the scale the same however the model
    // is turned.
    m.pixelsPerMm = std::min(h - margin, w - 60.0) /
                    std::hypot(g.lengthMm + 4.0 * dIso, 2.0 * m.outerRadius) * state.zoom;
    // At most 1.5, less for large widgets: 2000 px wide gives 0.8.
    m.supersampling = std::min({1600.0 / w, 1.5, 1400.0 / h});
    // A high-density screen gets as many more image pixels as it has device pixels.
    const double ratio = state.pixelRatio();
    m.pixelScale = m.supersampling * ratio;
    m.imageWidth = std::max(1, int(w * m.pixelScale));
    m.imageHeight = std::max(1, int(h * m.pixelScale));
    // A partial turn is dropped: 100 turns in 3 layers give 33. Zero layers give 0 without
    // dividing.
    m.modelledTurns =
        state.singleLayer ? state.row.totalTurns : (n > 0 ? state.row.totalTurns / n : 0);
    m.windingLengthMm = state.singleLayer ? g.lengthMm : m.modelledTurns * dIso;
    m.simplified = m.modelledTurns > maxHelixTurns;
    m.endFaces = m.simplified || n >= 2;
    m.helixRadius = m.outerRadius - dIso / 2.0;
    // The centre line stops half a wire short of each end of the winding.
    m.helixLengthMm = std::max(m.windingLengthMm - dIso, 0.0);
    m.stations = m.simplified ? 0 : std::max(48 * m.modelledTurns, 72);

    // Each rotate() multiplies on the right, so points are tilted about z first, then yawed, then
    // pitched.
    m.rotation.rotate(float(state.pitch), 1.0f, 0.0f, 0.0f);
    m.rotation.rotate(float(state.yaw), 0.0f, 1.0f, 0.0f);
    m.rotation.rotate(-12.0f, 0.0f, 0.0f, 1.0f);
    return m;
}
