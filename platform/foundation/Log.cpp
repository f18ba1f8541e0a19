/*
 * Keeps one process-wide log state, made on first use and guarded by a mutex, which holds the
 * sinks in the order they were added and the echo switch. write() copies both under the lock and
 * calls the sinks after releasing it, so a sink may itself write, add or remove sinks without
 * deadlocking. LogCapture registers a sink that appends to its own list of lines, which has its
 * own lock.
 */
#include "foundation/Log.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <mutex>
#include <utility>

namespace foundation {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
    // Ids start at 1 and are never reused, so removing a stale id cannot drop a newer sink.
    Log::SinkId nextId = 1;
    bool echo = true;
};
LogState& state() {
    static LogState s;
    return s;
}
} // namespace

void Log::write(const std::string& line) {
    auto& s = state();
    std::vector<Sink> sinks;
    bool echo;
    {
        std::lock_guard lock(s.mutex);
        for (auto& entry : s.sinks)
            sinks.push_back(entry.second);
        echo = s.echo;
    }
    if (echo)
        std::cerr << (line + '\n'); // one write, so lines from several threads do not interleave
    for (auto& sink : sinks)
        sink(line);
}

Log::SinkId Log::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    SinkId id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(SinkId id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::setEchoToStandardError(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

struct LogCapture::State {
    std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : m_state(std::make_shared<State>()) {
    // The sink holds its own reference to State. A write that copied the sink just before the
    // capture was destroyed therefore still appends into live storage.
    m_sink = Log::addSink([captured = m_state](const std::string& line) {
        std::lock_guard lock(captured->mutex);
        captured->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::removeSink(m_sink);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->lines;
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard lock(m_state->mutex);
    return std::any_of(m_state->lines.begin(), m_state->lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

void LogCapture::clear() {
    std::lock_guard lock(m_state->mutex);
    m_state->lines.clear();
}

} // namespace foundation
