#pragma once

#include "foundation/Format.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace foundation {

// The platform log. Every line goes to each sink; by default the lines also go to standard error.
// Safe to call from any thread.
class Log {
public:
    using Sink = std::function<void(const std::string& line)>;
    using SinkId = std::uint64_t;

    static void write(const std::string& line);
    template <typename... Arguments>
    static void format(std::string_view templateText, const Arguments&... arguments) {
        write(foundation::format(templateText, arguments...));
    }

    static SinkId addSink(Sink sink);
    static void removeSink(SinkId id);
    static void setEchoToStandardError(bool echo);
};

// Collects the log lines written while it lives. For tests and the driver's expect-log.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& text) const;
    void clear();

private:
    struct State;
    std::shared_ptr<State> m_state;
    Log::SinkId m_sink;
};

} // namespace foundation
