/*
 * Runs submitted work on a fixed set of threads that share one deque under one mutex. submit
 * appends work and wakes one worker. m_running counts work taken but not finished, so the queue
 * length plus m_running is all the work in flight, and a worker that finds both at zero wakes
 * every waitUntilIdle caller. The destructor sets m_stopping and joins the threads.
 */
#include "foundation/WorkerPool.h"

#include <chrono>

namespace foundation {

WorkerPool::WorkerPool(std::size_t threads) {
    for (std::size_t i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workAvailable.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

void WorkerPool::submit(std::function<void()> work) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
    }
    m_workAvailable.notify_one();
}

std::size_t WorkerPool::inFlight() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size() + m_running;
}

bool WorkerPool::waitUntilIdle(double timeoutSeconds) const {
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                           [this] { return m_queue.empty() && m_running == 0; });
}

void WorkerPool::workerLoop() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_workAvailable.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // A worker exits only once stopping is set and the queue is empty, so work queued
            // before destruction still runs.
            if (m_queue.empty())
                return;
            work = std::move(m_queue.front());
            m_queue.pop_front();
            // Counted before the lock drops, so a waiter never sees an empty queue with zero
            // running while this work runs.
            ++m_running;
        }
        work();
        {
            std::lock_guard lock(m_mutex);
            --m_running;
            if (m_queue.empty() && m_running == 0)
                m_idle.notify_all();
        }
    }
}

} // namespace foundation
