#include "view/RecentTimes.h"

#include <algorithm>
#include <cmath>

void RecentTimes::add(double value) {
    values[next] = value;
    next = (next + 1) % capacity;
    size = std::min(size + 1, capacity);
}

int RecentTimes::latest(int last, double* into) const {
    const int n = std::clamp(last, 0, size);
    for (int i = 0; i < n; ++i)
        into[i] = values[(next - 1 - i + capacity) % capacity];
    return n;
}

double RecentTimes::mean(int last) const {
    double recent[capacity];
    const int n = latest(last, recent);
    if (n == 0)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += recent[i];
    return sum / n;
}

double RecentTimes::high(int last) const {
    double recent[capacity];
    const int n = latest(last, recent);
    if (n == 0)
        return 0.0;
    // The nearest rank: of ten values the second largest.
    const int rank = int(std::ceil(0.9 * n)) - 1;
    std::nth_element(recent, recent + rank, recent + n);
    return recent[rank];
}
