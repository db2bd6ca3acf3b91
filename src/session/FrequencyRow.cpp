#include "session/FrequencyRow.h"

#include "coil/AcImpedance.h"
#include "session/BackgroundPool.h"

#include <exception>

bool operator==(const FrequencyWinding& a, const FrequencyWinding& b) {
    return a.geometry == b.geometry && a.singleLayer == b.singleLayer && a.count == b.count;
}

FrequencyRow computeFrequencyRow(const FrequencyWinding& w, double hz, FrequencyRow row) {
    runAsBackground();
    if (!row.resonance && row.resonanceRefused.isEmpty()) {
        try {
            row.resonance = w.singleLayer ? coil::singleLayerSelfResonance(w.geometry, w.count)
                                          : coil::multilayerSelfResonance(w.geometry, w.count);
        } catch (const std::exception& e) {
            row.resonanceRefused = QString::fromUtf8(e.what());
        }
    }
    row.atFrequency.reset();
    row.atFrequencyRefused.clear();
    try {
        const coil::WindingImpedance z =
            coil::windingImpedance(w.geometry, !w.singleLayer, w.count, hz);
        // Q needs the self-resonance: without it the coil could be past it.
        if (row.resonance)
            row.atFrequency =
                coil::atFrequencyFrom(hz, z.resistanceOhm, z.inductanceUh, *row.resonance);
        else
            row.atFrequency = coil::AtFrequency{hz, z.inductanceUh, z.resistanceOhm, 0.0, 0.0};
    } catch (const std::exception& e) {
        row.atFrequencyRefused = QString::fromUtf8(e.what());
    }
    return row;
}
