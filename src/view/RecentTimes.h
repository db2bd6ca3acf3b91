#pragma once

// The last few frame costs of one thread count, the oldest overwritten first.
// A frame the user sees late is a slow one, not an average one: besides the
// mean it gives a high quantile, so that a count whose frames are mostly fast
// but now and then held up by a descheduled thread loses to a steady one.
class RecentTimes {
public:
    static constexpr int capacity = 10;

    void add(double value);
    void clear() { size = next = 0; }
    int count() const { return size; }
    // Of the `last` values added last (all held if fewer): two counts are
    // compared over as many frames each, since a few frames' largest is no
    // match for many frames' 90th percentile.
    double mean(int last) const;
    // Their 90th percentile (their largest if fewer than ten).
    double high(int last) const;

private:
    // The last `last` values, newest first, into `into`; how many there are.
    int latest(int last, double* into) const;

    double values[capacity] = {};
    int size = 0;
    int next = 0; // where the next value goes
};
