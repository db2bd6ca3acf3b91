#pragma once

#include "view/RecentTimes.h"

#include <functional>
#include <optional>

// How many threads draw the next model frame. On a busy machine the threads
// the caller wakes and the caller itself get descheduled, and a parallel frame
// can come out slower than one drawn by the caller alone: the count is chosen
// from what the last frames cost, the waking included, with each of three
// counts (the calling thread alone, as many as the machine's idle cores, all
// the workers). More threads are taken only when they are clearly faster both
// on average and in their slow frames; the others are measured again now and
// then, and all of them afresh when the load changes. HELIVANE_RENDER_THREADS=N
// fixes the count.
class RenderThreads {
public:
    // available: threads the workers offer, the caller included (at least 1).
    // load: the machine's run-queue length (1-minute load average), or nothing
    // where the system does not tell; cores: the machine's hardware threads.
    RenderThreads(int available, std::function<std::optional<double>()> load, int cores);
    // The program's own: the system's load average and the environment's fixed count.
    explicit RenderThreads(int available);

    // The count for the next frame, 1 .. available.
    int next();
    // A frame drawn with `threads` took `seconds` for `work` (any measure
    // proportional to the frame's cost: it only compares frames with each other).
    void record(int threads, double seconds, double work);

    // The count fixed by HELIVANE_RENDER_THREADS: a whole number from 1, or
    // nothing when unset or unreadable.
    static std::optional<int> fixedByEnvironment();
    static std::optional<int> parseFixed(const char* text);
    void setFixed(std::optional<int> threads);

    static std::optional<double> systemLoad();

private:
    enum Choice { alone, idleCores, all, choices };
    bool usable(Choice c) const;
    int threadsOf(Choice c) const;
    // True when `more` threads beat `fewer` clearly, in the mean and the tail.
    bool clearlyFaster(Choice more, Choice fewer) const;
    Choice best() const;
    // Reads the load now and then; a new middle count or a changed load
    // forgets what the frames said under the old one.
    void followLoad();

    int available;
    std::function<std::optional<double>()> load;
    int cores;
    std::optional<int> fixed;
    RecentTimes perWork[choices]; // seconds per unit of work of the last frames
    int idleThreads = 1;          // the middle count, from the last load reading
    int framesSinceCheck = 0;
    int nextProbe = alone;            // the count measured at the next check
    int sinceLoad = -1;               // frames since the load was read
    std::optional<double> measuredAt; // the load the frames were measured under
};
