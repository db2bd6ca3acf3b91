#include "coil/WireCatalog.h"

#include "coil/Constants.h"
#include "coil/Finite.h"

#include <algorithm>
#include <iterator>

namespace coil {

namespace {

struct DefaultWire {
    const char* name;
    double copperMm;
    double insulatedMm;
};

// Enamelled copper, maximum overall diameters.
constexpr DefaultWire DEFAULT_WIRES[] = {
    {"Cu 0.1 mm", 0.1, 0.129},     {"Cu 0.16 mm", 0.16, 0.199}, {"Cu 0.2 mm", 0.2, 0.245},
    {"Cu 0.25 mm", 0.25, 0.301},   {"Cu 0.28 mm", 0.28, 0.334}, {"Cu 0.315 mm", 0.315, 0.371},
    {"Cu 0.355 mm", 0.355, 0.414}, {"Cu 0.4 mm", 0.4, 0.462},   {"Cu 0.45 mm", 0.45, 0.516},
    {"Cu 0.5 mm", 0.5, 0.569},     {"Cu 0.56 mm", 0.56, 0.632}, {"Cu 0.63 mm", 0.63, 0.706},
    {"Cu 0.71 mm", 0.71, 0.79},    {"Cu 0.75 mm", 0.75, 0.832}, {"Cu 0.8 mm", 0.8, 0.885},
    {"Cu 0.85 mm", 0.85, 0.937},   {"Cu 0.9 mm", 0.9, 0.99},    {"Cu 0.95 mm", 0.95, 1.041},
    {"Cu 1 mm", 1.0, 1.093},       {"Cu 1.06 mm", 1.06, 1.153}, {"Cu 1.12 mm", 1.12, 1.217},
    {"Cu 1.18 mm", 1.18, 1.279},   {"Cu 1.25 mm", 1.25, 1.351}, {"Cu 1.32 mm", 1.32, 1.423},
    {"Cu 1.4 mm", 1.4, 1.506},     {"Cu 1.5 mm", 1.5, 1.608},   {"Cu 1.6 mm", 1.6, 1.711},
    {"Cu 1.7 mm", 1.7, 1.813},     {"Cu 1.8 mm", 1.8, 1.916},   {"Cu 1.9 mm", 1.9, 2.018},
    {"Cu 2 mm", 2.0, 2.12},        {"Cu 2.12 mm", 2.12, 2.243}, {"Cu 2.24 mm", 2.24, 2.366},
    {"Cu 2.36 mm", 2.36, 2.488},   {"Cu 2.5 mm", 2.5, 2.631},   {"Cu 2.65 mm", 2.65, 2.784},
    {"Cu 2.8 mm", 2.8, 2.938},     {"Cu 3 mm", 3.0, 3.142},     {"Cu 3.15 mm", 3.15, 3.294},
    {"Cu 3.35 mm", 3.35, 3.498},   {"Cu 3.55 mm", 3.55, 3.702}, {"Cu 3.75 mm", 3.75, 3.905},
    {"Cu 4 mm", 4.0, 4.16},
};

constexpr double COPPER_DENSITY_TIMES_PI = 28.14867017616455; // 8.96 g/cm^3 * pi

// Hangul fillers and the blank Braille pattern.
constexpr char32_t BLANK_LETTERS[] = {0x115F, 0x1160, 0x2800, 0x3164, 0xFFA0};

// Characters that draw nothing: white space, controls, format characters
// (zero-width space, byte-order mark, direction marks, soft hyphen) and
// letters that render blank.
bool drawsNothing(char32_t c) {
    if (std::find(std::begin(BLANK_LETTERS), std::end(BLANK_LETTERS), c) != std::end(BLANK_LETTERS))
        return true;
    if (QChar::isSpace(c))
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

// A name that shows nothing cannot be told apart in the picker or the table.
bool hasVisibleCharacter(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        if (!drawsNothing(c))
            return true;
    }
    return false;
}

} // namespace

bool operator==(const WireSpec& a, const WireSpec& b) {
    return a.name == b.name && a.copperMm == b.copperMm && a.insulatedMm == b.insulatedMm;
}

WireCatalog defaultWireCatalog() {
    WireCatalog catalog;
    catalog.reserve(std::size(DEFAULT_WIRES));
    for (const DefaultWire& w : DEFAULT_WIRES)
        catalog.push_back({QString::fromUtf8(w.name), w.copperMm, w.insulatedMm});
    return catalog;
}

double resistancePerMetre(double copperMm) {
    return COPPER_RESISTIVITY / (PI * copperMm * copperMm * 0.25);
}

double massPerMetre(double copperMm) {
    return COPPER_DENSITY_TIMES_PI * copperMm * copperMm * 0.25;
}

bool isValidWireSpec(const WireSpec& w) {
    if (!hasVisibleCharacter(w.name) || w.name.size() > MAX_WIRE_NAME_LENGTH)
        return false;
    if (!isFinite(w.copperMm) || !isFinite(w.insulatedMm))
        return false;
    return 0.001 <= w.copperMm && w.copperMm <= w.insulatedMm && w.insulatedMm <= 10000.0;
}

bool addCatalogWire(WireCatalog& catalog) {
    if (catalog.size() > 999)
        return false;
    catalog.push_back({QStringLiteral("Cu %1").arg(catalog.size() + 1), 1.0, 1.06});
    return true;
}

} // namespace coil
