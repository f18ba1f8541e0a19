#pragma once

#include "foundation/Clock.h"
#include "foundation/WorkerPool.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace foundation {

// The main run loop: a task queue and timers measured on a clock, plus a worker pool for blocking
// work whose completions come back to this loop. Everything the application does runs inside it.
//
// A posted task never runs inside the call that posted it. On a manual clock time moves only through
// advance(); runUntilIdle() runs what is ready now, waiting for work in flight on the pool.
class RunLoop {
public:
    using Task = std::function<void()>;
    using TimerId = std::uint64_t;

    explicit RunLoop(std::unique_ptr<Clock> clock, std::size_t workerThreads = 4);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The main loop of the process. One on the system clock is made on first use unless another was
    // installed (the device and the tests install their own).
    static RunLoop& main();
    static void installMain(std::shared_ptr<RunLoop> loop);
    static std::shared_ptr<RunLoop> makeManual(double start = 0);

    const Clock& clock() const { return *m_clock; }
    double now() const { return m_clock->now(); }
    bool isManual() const { return m_clock->isManual(); }

    // Thread-safe: the task runs later on this loop.
    void post(Task task);
    // Main thread only. A timer runs once after the delay, or repeatedly when interval > 0.
    TimerId schedule(double delaySeconds, Task task, double repeatInterval = 0);
    void cancel(TimerId timer);
    bool hasTimer(TimerId timer) const;

    // Runs the work on the pool, then posts the completion back to this loop.
    void runInBackground(std::function<void()> work, Task completion = {});
    template <typename Result>
    void runInBackground(std::function<Result()> work, std::function<void(Result)> completion) {
        runInBackground([this, work = std::move(work), completion = std::move(completion)]() mutable {
            auto result = std::make_shared<Result>(work());
            post([completion = std::move(completion), result] { completion(std::move(*result)); });
        });
    }

    // Runs every ready task and every timer that is due now. Returns whether anything ran.
    bool runOnce();
    // Runs until no task is ready, no timer is due and no work is in flight on the pool.
    void runUntilIdle();
    // Manual clock only: moves time forward to now + seconds, firing due timers in time order and
    // settling after each.
    void advance(double seconds);
    // The program's loop: runs until stop(), sleeping until the next task or timer.
    void run();
    void stop();
    bool isRunning() const { return m_running; }

    bool isMainThread() const { return std::this_thread::get_id() == m_ownerThread; }

private:
    struct Timer {
        Task task;
        double interval;
    };
    bool runReadyTasks();
    bool runDueTimers();
    bool takeNextTask(Task& task);
    double nextTimerTime() const;

    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<WorkerPool> m_pool;
    std::thread::id m_ownerThread;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;

    // Keyed by (fire time, id) so that timers due at the same moment run in the order they were made.
    std::map<std::pair<double, TimerId>, Timer> m_timers;
    std::map<TimerId, double> m_timerTimes;
    TimerId m_nextTimerId = 1;
    bool m_running = false;
    std::atomic<bool> m_stopRequested = false;
};

} // namespace foundation
