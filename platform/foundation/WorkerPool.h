#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace foundation {

// A fixed set of threads for blocking work (store access, file reads, look-ups). It knows how much
// work is queued or running, so the main loop can wait for work in flight before it calls itself idle.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(std::function<void()> work);
    std::size_t inFlight() const;
    // Blocks until no work is queued or running, or until the timeout passes. Returns true when idle.
    bool waitUntilIdle(double timeoutSeconds) const;

private:
    void workerLoop();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_workAvailable;
    mutable std::condition_variable m_idle;
    std::deque<std::function<void()>> m_queue;
    std::size_t m_running = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace foundation
