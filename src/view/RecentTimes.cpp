#include "view/RecentTimes.h"

#include <algorithm>
#include <cmath>

void RecentTimes::add(double value) {
    values[next] = value;
    next = (next + 1) % capacity;
    size = std::min(size + 1, capacity);
}

double RecentTimes::mean() const {
    if (size == 0)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < size; ++i)
        sum += values[i];
    return sum / size;
}

double RecentTimes::high() const {
    if (size == 0)
        return 0.0;
    double sorted[capacity];
    std::copy(values, values + size, sorted);
    // The nearest rank: of ten values the second largest.
    const int rank = int(std::ceil(0.9 * size)) - 1;
    std::nth_element(sorted, sorted + rank, sorted + size);
    return sorted[rank];
}
