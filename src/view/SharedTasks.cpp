#include "view/SharedTasks.h"

#include <algorithm>

SharedTasks::SharedTasks(int count)
    : total(std::max(0, count))
    , states(new std::atomic<int>[std::size_t(total)]) {
    for (int i = 0; i < total; ++i)
        states[std::size_t(i)].store(open, std::memory_order_relaxed);
}

bool SharedTasks::finished(int index) const {
    return states[std::size_t(index)].load(std::memory_order_acquire) != open;
}

bool SharedTasks::takenOver(int index) const {
    return states[std::size_t(index)].load(std::memory_order_acquire) == doneByCaller;
}

// Whichever result comes first is published; the acquire on failure makes the
// winner's writes visible to the loser.
bool SharedTasks::takeOver(int index) {
    int expected = open;
    return states[std::size_t(index)].compare_exchange_strong(
        expected, doneByCaller, std::memory_order_acq_rel, std::memory_order_acquire);
}

void SharedTasks::finish(int index) {
    int expected = open;
    states[std::size_t(index)].compare_exchange_strong(
        expected, doneByDrawer, std::memory_order_acq_rel, std::memory_order_acquire);
}
