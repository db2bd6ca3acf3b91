#include "view/RasterWorkers.h"

#include <algorithm>

RasterWorkers& RasterWorkers::shared() {
    // The frame is memory-bound beyond a handful of threads; leave the rest of
    // the machine to everything else.
    static RasterWorkers workers(std::clamp(int(std::thread::hardware_concurrency()), 1, 8) - 1);
    return workers;
}

RasterWorkers::RasterWorkers(int threadCount)
    : wakes(new std::condition_variable[std::size_t(std::max(0, threadCount))]) {
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back([this, i] { workerLoop(i); });
}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard<std::mutex> lock(control);
        stopping = true;
    }
    for (std::size_t i = 0; i < threads.size(); ++i)
        wakes[i].notify_one();
    for (std::thread& t : threads)
        t.join();
}

int RasterWorkers::draw(const Batch& batch) {
    const unsigned long long mine = static_cast<unsigned long long>(batch.generation) << 32;
    unsigned long long t = ticket.load();
    for (;;) {
        if ((t & ~0xffffffffull) != mine || int(t & 0xffffffffull) >= batch.count)
            return -1;
        if (ticket.compare_exchange_weak(t, t + 1))
            return int(t & 0xffffffffull);
    }
}

void RasterWorkers::drain(const Batch& batch, bool byWorker) {
    for (int index = draw(batch); index >= 0; index = draw(batch)) {
        if (batch.shared) {
            // Nobody waits for these: no count to keep, only the result to publish.
            if (sharedTaskHook)
                sharedTaskHook(byWorker, index, batch.count);
            batch.shared->run(index);
            batch.shared->finish(index);
            continue;
        }
        batch.function(batch.context, index);
        if (remaining.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(control);
            finished.notify_all();
        }
    }
}

void RasterWorkers::workerLoop(int index) {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(control);
    for (;;) {
        // Batches this worker takes no part in pass it by.
        wakes[std::size_t(index)].wait(lock, [&] {
            return stopping || (current.generation != seen && index < current.helpers);
        });
        if (stopping)
            return;
        seen = current.generation;
        if (!current.function && !current.shared)
            continue;
        {
            // The copy keeps shared tasks alive for as long as this worker runs one.
            const Batch batch = current;
            lock.unlock();
            drain(batch, true);
        }
        lock.lock();
    }
}

int RasterWorkers::helpersFor(int participants) const {
    return participants <= 0 ? int(threads.size())
                             : std::min(participants - 1, int(threads.size()));
}

bool RasterWorkers::start(Batch& batch, std::unique_lock<std::mutex>& turn) {
    turn = std::unique_lock<std::mutex>(caller, std::try_to_lock);
    if (!turn.owns_lock() || batch.helpers <= 0 || batch.count == 1)
        return false;
    {
        std::lock_guard<std::mutex> lock(control);
        batch.generation = current.generation + 1;
        current = batch;
        remaining.store(batch.count);
        ticket.store(static_cast<unsigned long long>(batch.generation) << 32);
    }
    for (int i = 0; i < batch.helpers; ++i)
        wakes[std::size_t(i)].notify_one();
    return true;
}

void RasterWorkers::runTasks(int taskCount, Function taskFunction, void* taskContext,
                             int participants) {
    if (taskCount <= 0)
        return;
    Batch batch;
    batch.function = taskFunction;
    batch.context = taskContext;
    batch.count = taskCount;
    batch.helpers = helpersFor(participants);
    std::unique_lock<std::mutex> turn;
    if (!start(batch, turn)) {
        for (int i = 0; i < taskCount; ++i)
            taskFunction(taskContext, i);
        return;
    }
    drain(batch, false);
    std::unique_lock<std::mutex> lock(control);
    finished.wait(lock, [&] { return remaining.load() == 0; });
}

void RasterWorkers::run(const std::shared_ptr<SharedTasks>& tasks, int participants) {
    if (!tasks || tasks->count() <= 0)
        return;
    Batch batch;
    batch.count = tasks->count();
    batch.helpers = helpersFor(participants);
    batch.shared = tasks;
    std::unique_lock<std::mutex> turn;
    if (!start(batch, turn)) {
        for (int i = 0; i < batch.count; ++i) {
            tasks->run(i);
            tasks->finish(i);
        }
        return;
    }
    drain(batch, false);
    // Workers that have not woken yet find nothing left to draw; the batch
    // need not keep the tasks alive any longer.
    std::lock_guard<std::mutex> lock(control);
    current.shared.reset();
}
