#pragma once

#include <cmath>
#include <limits>

namespace coil {

// Finite means |x| <= the largest double: NaN and both infinities fail.
inline bool isFinite(double x) {
    return std::fabs(x) <= std::numeric_limits<double>::max();
}

} // namespace coil
