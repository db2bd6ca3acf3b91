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
    double mean() const;
    // The 90th percentile of the values held (their largest while fewer than ten).
    double high() const;

private:
    double values[capacity] = {};
    int size = 0;
    int next = 0; // where the next value goes
};
