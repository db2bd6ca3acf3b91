#include "coil/RingField.h"

#include "coil/Constants.h"

#include <cmath>

namespace coil {

namespace {

// mu0 with lengths in mm and inductance in uH.
constexpr double MU0_UH_PER_MM = 4.0 * PI * 1e-4;

struct KE {
    double k;
    double e;
};

// K(m) and E(m) of parameter m < 1 by the arithmetic-geometric mean (Abramowitz and
// Stegun 17.6): K = pi / (2 a_n), E = K (1 - sum 2^(i-1) c_i^2).
KE ellipticKE(double m) {
    double a = 1.0;
    double b = std::sqrt(1.0 - m);
    double sum = 0.5 * m;
    double weight = 0.5;
    for (int i = 0; i < 40; ++i) {
        const double c = 0.5 * (a - b);
        if (std::fabs(c) <= 1e-16 * a)
            break;
        const double an = 0.5 * (a + b);
        b = std::sqrt(a * b);
        a = an;
        weight *= 2.0;
        sum += weight * c * c;
    }
    const double k = PI / (2.0 * a);
    return {k, k * (1.0 - sum)};
}

// A value with its derivatives along r and z (forward-mode differentiation).
struct Dual {
    double v;
    double r;
    double z;
};

Dual operator+(Dual a, Dual b) {
    return {a.v + b.v, a.r + b.r, a.z + b.z};
}
Dual operator-(Dual a, Dual b) {
    return {a.v - b.v, a.r - b.r, a.z - b.z};
}
Dual operator-(Dual a) {
    return {-a.v, -a.r, -a.z};
}
Dual operator*(Dual a, Dual b) {
    return {a.v * b.v, a.r * b.v + a.v * b.r, a.z * b.v + a.v * b.z};
}
Dual operator*(double a, Dual b) {
    return {a * b.v, a * b.r, a * b.z};
}
Dual operator/(Dual a, Dual b) {
    const double q = a.v / b.v;
    return {q, (a.r - q * b.r) / b.v, (a.z - q * b.z) / b.v};
}
Dual operator/(double a, Dual b) {
    const double q = a / b.v;
    return {q, -q * b.r / b.v, -q * b.z / b.v};
}
Dual sqrt(Dual a) {
    const double s = std::sqrt(a.v);
    return {s, 0.5 * a.r / s, 0.5 * a.z / s};
}

struct DualKE {
    Dual k;
    Dual e;
};

DualKE ellipticKE(Dual m) {
    const KE ke = ellipticKE(m.v);
    const double dk = (ke.e - (1.0 - m.v) * ke.k) / (2.0 * m.v * (1.0 - m.v));
    const double de = (ke.e - ke.k) / (2.0 * m.v);
    return {{ke.k, dk * m.r, dk * m.z}, {ke.e, de * m.r, de * m.z}};
}

template <typename T> struct Field {
    T bz;
    T brho;
};

// Smythe 7.10, for a plain value or one carrying derivatives.
template <typename T> Field<T> ringField(T r, T rho, T z) {
    const T s2 = (r + rho) * (r + rho) + z * z;
    const T d2 = (r - rho) * (r - rho) + z * z;
    const T m = 4.0 * r * rho / s2;
    const auto ke = ellipticKE(m);
    using std::sqrt;
    const T s = sqrt(s2);
    const T scale = MU0_UH_PER_MM / (2.0 * PI * s);
    const T bz = scale * (ke.k + (r * r - rho * rho - z * z) / d2 * ke.e);
    const T brho = scale * z / rho * (-ke.k + (r * r + rho * rho + z * z) / d2 * ke.e);
    return {bz, brho};
}

} // namespace

RingBGradient ringFieldGradient(double r, double rho, double z) {
    const Field<Dual> f = ringField(Dual{r, 1.0, 0.0}, Dual{rho, 0.0, 0.0}, Dual{z, 0.0, 1.0});
    return {{f.bz.v, f.brho.v}, {f.bz.r, f.brho.r}, {f.bz.z, f.brho.z}};
}

RingB ringFieldB(double r, double rho, double z) {
    const Field<double> f = ringField(r, rho, z);
    return {f.bz, f.brho};
}

} // namespace coil
