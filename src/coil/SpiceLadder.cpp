#include "coil/SpiceLadder.h"

#include "coil/AcImpedance.h"
#include "coil/Constants.h"
#include "coil/Finite.h"
#include "coil/NonNegativeLeastSquares.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <stdexcept>
#include <thread>

namespace coil {

namespace {

constexpr double FIT_DECADES_BELOW = 5.0; // from f_grounded / 10^5
constexpr int SAMPLES_PER_DECADE = 20;
constexpr int CORNERS_PER_DECADE = 4;
// |Z| near the resonance moves about three times as much as L: weigh L that much more.
constexpr double INDUCTANCE_WEIGHT = 3.0;
constexpr double MAGNITUDE_TOLERANCE = 0.01;
constexpr int MAX_THREADS = 4;

// The frequency model at every frequency, built once and solved on a few threads
// (the model is immutable).
std::vector<WindingImpedance> windingAtAll(const TwoTerminal& t, const std::vector<double>& hz) {
    const std::shared_ptr<const AcModel> model = frequencyModel(t, hz.front());
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, MAX_THREADS);
    std::vector<WindingImpedance> z(hz.size());
    std::vector<std::future<void>> parts;
    for (int part = 0; part < threads; ++part) {
        parts.push_back(std::async(std::launch::async, [&, part] {
            for (std::size_t i = std::size_t(part); i < hz.size(); i += std::size_t(threads))
                z[i] = model->at(hz[i]);
        }));
    }
    for (std::future<void>& part : parts)
        part.get(); // rethrows a refusal
    return z;
}

std::vector<double> logGrid(double from, double to, int perDecade) {
    std::vector<double> grid;
    const double first = std::floor(std::log10(from) * perDecade);
    for (double k = first;; ++k) {
        const double hz = std::pow(10.0, k / perDecade);
        if (hz >= to)
            break;
        if (hz >= from)
            grid.push_back(hz);
    }
    grid.push_back(to);
    return grid;
}

// Each section's share of the chain at omega, for 1 ohm of its R: the
// resistance and the inductance (uH).
void sectionResponse(double omega, double cornerOmega, double& ohm, double& uh) {
    const double u = omega / cornerOmega;
    const double u2 = u * u;
    ohm = u2 / (1.0 + u2);
    uh = 1e6 / cornerOmega / (1.0 + u2);
}

} // namespace

std::complex<double> ladderSeriesImpedance(const SpiceLadder& ladder, double hz) {
    const double omega = 2.0 * PI * hz;
    std::complex<double> z(ladder.seriesOhm, omega * ladder.seriesUh * 1e-6);
    for (const LadderSection& s : ladder.sections) {
        const std::complex<double> jwl(0.0, omega * s.uh * 1e-6);
        z += s.ohm * jwl / (s.ohm + jwl);
    }
    return z;
}

std::complex<double> ladderImpedance(const SpiceLadder& ladder, double hz) {
    const double omega = 2.0 * PI * hz;
    return 1.0 / (1.0 / ladderSeriesImpedance(ladder, hz) +
                  std::complex<double>(0.0, omega * ladder.terminalPf * 1e-12));
}

SpiceLadder fitSpiceLadder(const TwoTerminal& t) {
    const double grounded = t.resonance.groundedHz;
    const double top = std::max(t.resonance.freeHz, grounded);
    const double bottom = grounded * std::pow(10.0, -FIT_DECADES_BELOW);
    const std::vector<double> hz = logGrid(bottom, top, SAMPLES_PER_DECADE);
    const std::vector<WindingImpedance> z = windingAtAll(t, hz);
    const std::vector<double> corners = logGrid(bottom / 10.0, top * 10.0, CORNERS_PER_DECADE);

    // Unknowns R0 (ohm), L0 (uH) and every section's R; rows the relative error
    // of R and, weighted, of L at each frequency.
    const Eigen::Index rows = Eigen::Index(2 * hz.size());
    const Eigen::Index columns = Eigen::Index(2 + corners.size());
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(rows, columns);
    Eigen::VectorXd b(rows);
    for (std::size_t i = 0; i < hz.size(); ++i) {
        const Eigen::Index r = Eigen::Index(2 * i);
        const double omega = 2.0 * PI * hz[i];
        const double wl = INDUCTANCE_WEIGHT / z[i].inductanceUh;
        a(r, 0) = 1.0 / z[i].resistanceOhm;
        a(r + 1, 1) = wl;
        b(r) = 1.0;
        b(r + 1) = INDUCTANCE_WEIGHT;
        for (std::size_t k = 0; k < corners.size(); ++k) {
            double ohm = 0.0;
            double uh = 0.0;
            sectionResponse(omega, 2.0 * PI * corners[k], ohm, uh);
            a(r, Eigen::Index(2 + k)) = ohm / z[i].resistanceOhm;
            a(r + 1, Eigen::Index(2 + k)) = uh * wl;
        }
    }
    // Unit columns, so that no unknown's scale steers the active set.
    const Eigen::VectorXd norms = a.colwise().norm().transpose();
    for (Eigen::Index j = 0; j < columns; ++j)
        a.col(j) /= norms(j);
    Eigen::VectorXd x = nonNegativeLeastSquares(a, b);
    x = x.cwiseQuotient(norms);

    SpiceLadder ladder;
    ladder.seriesOhm = x(0);
    ladder.seriesUh = x(1);
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const double ohm = x(Eigen::Index(2 + k));
        if (!isFinite(ohm))
            throw std::invalid_argument("ladder does not follow the winding");
        if (ohm > 0.0)
            ladder.sections.push_back({ohm, 1e6 * ohm / (2.0 * PI * corners[k])});
    }
    ladder.terminalPf = t.terminalPf;
    ladder.fromHz = bottom;
    ladder.toHz = top;
    for (std::size_t i = 0; i < hz.size(); ++i) {
        const std::complex<double> series = ladderSeriesImpedance(ladder, hz[i]);
        const double omega = 2.0 * PI * hz[i];
        ladder.worstResistance =
            std::max(ladder.worstResistance, std::fabs(series.real() / z[i].resistanceOhm - 1.0));
        ladder.worstInductance =
            std::max(ladder.worstInductance,
                     std::fabs(series.imag() / omega * 1e6 / z[i].inductanceUh - 1.0));
        if (hz[i] >= grounded / 100.0 && hz[i] <= 0.8 * grounded) {
            const SweepPoint p = twoTerminalPoint(hz[i], z[i].resistanceOhm, z[i].inductanceUh,
                                                  t.terminalPf, grounded);
            ladder.worstMagnitude = std::max(
                ladder.worstMagnitude,
                std::fabs(std::abs(ladderImpedance(ladder, hz[i])) / p.magnitudeOhm - 1.0));
        }
    }
    if (!isFinite(ladder.worstMagnitude) || ladder.worstMagnitude > MAGNITUDE_TOLERANCE ||
        !isFinite(ladder.seriesOhm) || !isFinite(ladder.seriesUh))
        throw std::invalid_argument("ladder does not follow the winding");
    return ladder;
}

} // namespace coil
