/*
 * Runs posted tasks and clock-based timers on one thread, and hands blocking work to a WorkerPool
 * whose completions come back through post(). The task queue is shared with other threads under
 * m_mutex. The two timer maps are kept in step with each other and are used without the lock, from
 * the loop's own thread. runUntilIdle(), advance() and run() all repeat runOnce(); they differ in
 * how they wait when nothing is ready.
 */
#include "foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

namespace foundation {

static std::shared_ptr<RunLoop>& mainLoopSlot() {
    static std::shared_ptr<RunLoop> loop;
    return loop;
}

RunLoop::RunLoop(std::unique_ptr<Clock> clock, std::size_t workerThreads)
    : m_clock(std::move(clock)), m_pool(std::make_unique<WorkerPool>(workerThreads)),
      m_ownerThread(std::this_thread::get_id()) {}

// Members are destroyed in reverse order, which would drop the task queue and the mutex before the
// pool. Resetting the pool first keeps them alive for any completion a worker posts.
RunLoop::~RunLoop() {
    // Let work in flight finish before the pool goes, so no worker posts into a dead loop.
    m_pool.reset();
}

RunLoop& RunLoop::main() {
    auto& slot = mainLoopSlot();
    if (!slot)
        slot = std::make_shared<RunLoop>(std::make_unique<SystemClock>());
    return *slot;
}

void RunLoop::installMain(std::shared_ptr<RunLoop> loop) {
    mainLoopSlot() = std::move(loop);
}

std::shared_ptr<RunLoop> RunLoop::makeManual(double start) {
    return std::make_shared<RunLoop>(std::make_unique<ManualClock>(start));
}

void RunLoop::post(Task task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_all();
}

RunLoop::TimerId RunLoop::schedule(double delaySeconds, Task task, double repeatInterval) {
    TimerId id = m_nextTimerId++;
    double when = now() + std::max(0.0, delaySeconds);
    m_timers.emplace(std::make_pair(when, id), Timer{std::move(task), repeatInterval});
    m_timerTimes.emplace(id, when);
    m_wake.notify_all();
    return id;
}

void RunLoop::cancel(TimerId timer) {
    auto found = m_timerTimes.find(timer);
    if (found == m_timerTimes.end())
        return;
    m_timers.erase(std::make_pair(found->second, timer));
    m_timerTimes.erase(found);
}

bool RunLoop::hasTimer(TimerId timer) const {
    return m_timerTimes.count(timer) != 0;
}

void RunLoop::runInBackground(std::function<void()> work, Task completion) {
    m_pool->submit([this, work = std::move(work), completion = std::move(completion)]() mutable {
        work();
        if (completion)
            post(std::move(completion));
    });
}

bool RunLoop::takeNextTask(Task& task) {
    std::lock_guard lock(m_mutex);
    if (m_tasks.empty())
        return false;
    task = std::move(m_tasks.front());
    m_tasks.pop_front();
    return true;
}

bool RunLoop::runReadyTasks() {
    // Only the tasks that were ready when this pass began; tasks they post wait for the next pass.
    std::size_t count;
    {
        std::lock_guard lock(m_mutex);
        count = m_tasks.size();
    }
    bool ran = false;
    for (std::size_t i = 0; i < count; ++i) {
        Task task;
        if (!takeNextTask(task))
            break;
        task();
        ran = true;
    }
    return ran;
}

bool RunLoop::runDueTimers() {
    bool ran = false;
    double current = now();
    while (!m_timers.empty() && m_timers.begin()->first.first <= current) {
        // The timer leaves both maps before its task runs, so inside a one-shot timer's task
        // hasTimer is false and cancel does nothing. A repeating timer is put back first, so its
        // task can cancel it.
        auto node = m_timers.extract(m_timers.begin());
        TimerId id = node.key().second;
        m_timerTimes.erase(id);
        Timer timer = std::move(node.mapped());
        if (timer.interval > 0) {
            // The next time counts from when the timer was due, not from now, so the cadence does
            // not drift. Take a timer due at 1.0 with an interval of 0.5, with the clock reading
            // 2.2. It fires and is set for 1.5. The next pass fires it and sets it for 2.0, the
            // pass after that sets it for 2.5, which is not yet due.
            double next = node.key().first + timer.interval;
            m_timers.emplace(std::make_pair(next, id), Timer{timer.task, timer.interval});
            m_timerTimes.emplace(id, next);
        }
        timer.task();
        ran = true;
        if (timer.interval > 0)
            break; // a repeating timer fires once per pass, so it cannot starve the loop
    }
    return ran;
}

double RunLoop::nextTimerTime() const {
    if (m_timers.empty())
        return std::numeric_limits<double>::infinity();
    return m_timers.begin()->first.first;
}

bool RunLoop::runOnce() {
    bool ran = runReadyTasks();
    // runDueTimers() comes first in the ||, so it runs even when tasks already ran.
    ran = runDueTimers() || ran;
    return ran;
}

void RunLoop::runUntilIdle() {
    for (;;) {
        if (runOnce())
            continue;
        // A worker's completion may have been posted after runOnce() looked, so the queue is
        // checked once more under the lock before the loop counts as idle.
        if (m_pool->inFlight() == 0) {
            std::lock_guard lock(m_mutex);
            if (m_tasks.empty())
                return;
            continue;
        }
        m_pool->waitUntilIdle(0.05);
    }
}

void RunLoop::advance(double seconds) {
    if (!m_clock->isManual())
        throw std::logic_error("RunLoop::advance needs a manual clock");
    auto& clock = static_cast<ManualClock&>(*m_clock);
    // The clock never goes back: timers already due would otherwise fire out of order.
    double target = clock.now() + std::max(0.0, seconds);
    runUntilIdle();
    // Suppose the clock reads 10, advance(5) is called, and timers are due at 12 and 14. The loop
    // settles at 10, then at 12, then at 14, and finally at 15.
    while (nextTimerTime() <= target) {
        clock.set(std::max(clock.now(), nextTimerTime()));
        runUntilIdle();
    }
    clock.set(target);
    runUntilIdle();
}

void RunLoop::run() {
    m_running = true;
    // This clears any earlier stop request, so stop() ends only a run that has already begun.
    m_stopRequested = false;
    while (!m_stopRequested) {
        if (runOnce())
            continue;
        std::unique_lock lock(m_mutex);
        // post() and stop() take the same lock. A task or stop made after runOnce() is therefore
        // either seen here or wakes the wait below.
        if (!m_tasks.empty() || m_stopRequested)
            continue;
        double wait = nextTimerTime() - now();
        // With no timers the wait is infinite. An infinite wait, like a NaN, is capped at 0.25 s,
        // so the loop looks again at least four times a second.
        if (wait > 0.25 || wait != wait)
            wait = 0.25;
        if (wait > 0)
            m_wake.wait_for(lock, std::chrono::duration<double>(wait));
    }
    m_running = false;
}

void RunLoop::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
    }
    m_wake.notify_all();
}

} // namespace foundation
