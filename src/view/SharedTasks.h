#pragma once

#include <atomic>
#include <memory>

// Tasks the caller of RasterWorkers::run() never waits for. A worker the
// system has descheduled may still be running one of them after run() has
// returned, so they are handed out through a shared pointer and everything a
// task reads or writes must be owned by the task set itself. Each task is done
// once: by the thread that drew it, or by the caller, who runs an unfinished
// one again into buffers of its own and keeps its result if it finishes
// first. A result that comes second is dropped.
class SharedTasks {
public:
    explicit SharedTasks(int count);
    virtual ~SharedTasks() = default;
    SharedTasks(const SharedTasks&) = delete;
    SharedTasks& operator=(const SharedTasks&) = delete;

    int count() const { return total; }
    // Runs the task for the thread that drew it.
    virtual void run(int index) = 0;

    // The task's result is in, whoever finished it.
    bool finished(int index) const;
    // The caller's result stands for the task's: true unless the thread that
    // drew it finished first.
    bool takeOver(int index);
    bool takenOver(int index) const;

private:
    friend class RasterWorkers;
    // By the thread that drew the task, once run() has returned.
    void finish(int index);

    enum State : int { open, doneByDrawer, doneByCaller };
    int total;
    std::unique_ptr<std::atomic<int>[]> states;
};
