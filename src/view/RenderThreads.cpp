#include "view/RenderThreads.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

// Frames of each count measured before the counts are compared.
constexpr int firstFrames = 3;
// One frame in this many measures a count that is not in use, in turn: few
// enough that a slow one does not show in the tail.
constexpr int recheckEvery = 16;
// The load average changes slowly; reading it costs a system call.
constexpr int loadEvery = 16;
// More threads must beat fewer by this factor on average, and must not be
// slower in their slow frames: waking threads that do not pay off only adds
// the chance of being descheduled.
constexpr double meanMargin = 0.85;
constexpr double tailMargin = 0.95;
// A change of the load average by this many runnable threads (or a quarter of
// the cores, if more) has every count measured again.
constexpr double loadChange = 2.0;

} // namespace

RenderThreads::RenderThreads(int availableThreads, std::function<std::optional<double>()> loadProbe,
                             int machineCores)
    : available(std::max(1, availableThreads))
    , load(std::move(loadProbe))
    , cores(std::max(1, machineCores)) {}

RenderThreads::RenderThreads(int availableThreads)
    : RenderThreads(availableThreads, &RenderThreads::systemLoad,
                    int(std::thread::hardware_concurrency())) {
    fixed = fixedByEnvironment();
}

std::optional<int> RenderThreads::parseFixed(const char* text) {
    if (!text || !*text)
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > 1024)
        return std::nullopt;
    return int(value);
}

std::optional<int> RenderThreads::fixedByEnvironment() {
    return parseFixed(std::getenv("HELIVANE_RENDER_THREADS"));
}

void RenderThreads::setFixed(std::optional<int> threads) {
    fixed = threads;
}

std::optional<double> RenderThreads::systemLoad() {
#if defined(_WIN32)
    return std::nullopt;
#else
    double average = 0.0;
    if (getloadavg(&average, 1) != 1)
        return std::nullopt;
    return average;
#endif
}

// The middle count only where it differs from the other two.
bool RenderThreads::usable(Choice c) const {
    return c != idleCores || (idleThreads > 1 && idleThreads < available);
}

int RenderThreads::threadsOf(Choice c) const {
    switch (c) {
    case alone:
        return 1;
    case idleCores:
        return idleThreads;
    default:
        return available;
    }
}

bool RenderThreads::clearlyFaster(Choice more, Choice fewer) const {
    const RecentTimes &m = perWork[more], &f = perWork[fewer];
    const int n = std::min(m.count(), f.count());
    return m.mean(n) < meanMargin * f.mean(n) && m.high(n) <= tailMargin * f.high(n);
}

// The caller alone unless more threads are clearly faster; the middle count
// unless all are clearly faster than it.
RenderThreads::Choice RenderThreads::best() const {
    Choice chosen = alone;
    for (int c = idleCores; c < choices; ++c) {
        if (!usable(Choice(c)) || perWork[c].count() < firstFrames)
            continue;
        if (perWork[chosen].count() < firstFrames || clearlyFaster(Choice(c), chosen))
            chosen = Choice(c);
    }
    return chosen;
}

void RenderThreads::followLoad() {
    if (sinceLoad >= 0 && ++sinceLoad < loadEvery)
        return;
    sinceLoad = 0;
    const std::optional<double> running = load ? load() : std::nullopt;
    // Our own frames count in the average: the caller's thread at least.
    const double idle = running ? double(cores) - *running + 1.0 : double(available) / 2.0;
    const int middle = std::clamp(int(std::lround(idle)), 2, std::max(2, available - 1));
    if (middle != idleThreads) {
        idleThreads = middle;
        perWork[idleCores].clear();
    }
    if (!running)
        return;
    if (measuredAt && std::abs(*running - *measuredAt) >= std::max(loadChange, cores / 4.0)) {
        // What the other counts cost under the old load says little now; the
        // count in use keeps its last frames, which are this load's.
        const Choice current = best();
        for (int c = alone; c < choices; ++c)
            if (c != current)
                perWork[c].clear();
    } else if (measuredAt) {
        return;
    }
    measuredAt = running;
}

int RenderThreads::next() {
    if (fixed)
        return std::clamp(*fixed, 1, available);
    if (available == 1)
        return 1;
    followLoad();
    // Each count a few frames first, in turn, the most threads first: on a
    // quiet machine that is the best and the others only confirm it.
    Choice measuring = choices;
    for (const Choice c : {all, alone, idleCores})
        if (usable(c) && perWork[c].count() < firstFrames &&
            (measuring == choices || perWork[c].count() < perWork[measuring].count()))
            measuring = c;
    if (measuring != choices)
        return threadsOf(measuring);
    if (++framesSinceCheck >= recheckEvery) {
        framesSinceCheck = 0;
        // What was best may not be any more: measure the others in turn.
        const Choice current = best();
        do
            nextProbe = (nextProbe + 1) % choices;
        while (nextProbe == current || !usable(Choice(nextProbe)));
        return threadsOf(Choice(nextProbe));
    }
    return threadsOf(best());
}

void RenderThreads::record(int threads, double seconds, double work) {
    if (!(work > 0.0) || !(seconds >= 0.0) || fixed)
        return;
    Choice c;
    if (threads <= 1)
        c = alone;
    else if (threads == available)
        c = all;
    else if (threads == idleThreads && usable(idleCores))
        c = idleCores;
    else
        return; // a count from before the last load reading
    perWork[c].add(seconds / work);
}
