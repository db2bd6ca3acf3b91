#pragma once

#include "view/SharedTasks.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

// A fixed set of threads that stay alive for the whole run, so that a frame
// pays neither thread creation nor allocation. run() hands out task indices
// 0 .. count-1 to the workers and the calling thread and returns when all are
// done. A caller that finds the workers busy (another thread, or a task that
// calls run() itself) does its tasks alone, in order.
class RasterWorkers {
public:
    static RasterWorkers& shared();

    explicit RasterWorkers(int threads);
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    // Threads that take part in run(), the caller included.
    int concurrency() const { return int(threads.size()) + 1; }

    // At most `participants` threads take part, the caller included (0: all).
    template <typename Task> void run(int count, Task&& task, int participants = 0) {
        using Plain = std::remove_reference_t<Task>;
        runTasks(
            count, [](void* context, int index) { (*static_cast<Plain*>(context))(index); },
            const_cast<void*>(static_cast<const void*>(&task)), participants);
    }
    // Hands out the shared tasks and returns once every one has been drawn,
    // without waiting for those the workers are still running: the caller
    // looks at which are unfinished and takes them over.
    void run(const std::shared_ptr<SharedTasks>& tasks, int participants = 0);

    // Called before each shared task is run, by the thread that drew it, so
    // that tests can hold a worker back; set only while no run() is under way.
    using TaskHook = std::function<void(bool byWorker, int index, int count)>;
    void setSharedTaskHook(TaskHook hook) { sharedTaskHook = std::move(hook); }

private:
    using Function = void (*)(void*, int);
    struct Batch {
        unsigned generation = 0;
        Function function = nullptr;
        void* context = nullptr;
        int count = 0;
        int helpers = 0;                     // workers 0 .. helpers-1 take part
        std::shared_ptr<SharedTasks> shared; // instead of function and context
    };
    // Workers that take part for `participants` threads, the caller included.
    int helpersFor(int participants) const;
    // Publishes the batch to the workers; false when the caller is to run
    // everything itself (another run() under way or nobody to help).
    bool start(Batch& batch, std::unique_lock<std::mutex>& turn);
    void runTasks(int count, Function function, void* context, int participants);
    void workerLoop(int index);
    // Claims and runs tasks of this batch until none is left; a worker that
    // woke for an older batch claims nothing of a newer one.
    void drain(const Batch& batch, bool byWorker);
    // Draws the next task index of the batch, or -1 when none is left.
    int draw(const Batch& batch);

    std::vector<std::thread> threads;
    std::mutex caller;  // one run() at a time
    std::mutex control; // guards the fields below
    // One a worker: a batch for fewer threads wakes only those that take part,
    // each of which might otherwise take the caller's core for a moment.
    std::unique_ptr<std::condition_variable[]> wakes;
    std::condition_variable finished;
    Batch current;
    bool stopping = false;
    std::atomic<unsigned long long> ticket{0}; // generation << 32 | next task index
    std::atomic<int> remaining{0};             // tasks of a waited-for batch not yet done
    TaskHook sharedTaskHook;
};
