#pragma once

#include <functional>

namespace coil {

// Sum of f(m) over the integers a..b (b - a >= 12) for an f that is smooth on the
// scale of its distance to the point `singular` (outside [a, b]): Gregory's end
// corrections of fifth order around an integral by Gauss-Legendre on panels that
// grow with that distance.
double smoothSum(const std::function<double(double)>& f, int a, int b, double singular);

} // namespace coil
