#pragma once

namespace coil {

constexpr double PI = 3.141592653589793;
constexpr double COPPER_RESISTIVITY = 0.017241; // ohm * mm^2 / m, copper at 20 degC

} // namespace coil
