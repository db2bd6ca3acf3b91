#pragma once

#include <QString>

#include <vector>

namespace coil {

struct WireSpec {
    QString name;
    double copperMm = 0.0;
    double insulatedMm = 0.0;
};

bool operator==(const WireSpec& a, const WireSpec& b);
inline bool operator!=(const WireSpec& a, const WireSpec& b) {
    return !(a == b);
}

// Insertion order is kept; names need not be unique.
using WireCatalog = std::vector<WireSpec>;

constexpr int MAX_CATALOG_WIRES = 1000;
constexpr int MAX_WIRE_NAME_LENGTH = 200;

WireCatalog defaultWireCatalog();
double resistancePerMetre(double copperMm); // ohm per metre at 20 degC
double massPerMetre(double copperMm);       // grams of copper per metre
bool isValidWireSpec(const WireSpec& w);

// Appends "Cu <n>" (1.0 / 1.06 mm) unless the catalogue already holds more
// than 999 entries. Returns whether an entry was added.
bool addCatalogWire(WireCatalog& catalog);

} // namespace coil
