#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace device {

// A command line that does not parse: an unknown command, a missing or malformed argument, an
// unterminated quoted text. The message starts with "line N: ".
class ScriptSyntaxError : public std::runtime_error {
public:
    ScriptSyntaxError(std::size_t line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), m_line(line) {}

    std::size_t line() const { return m_line; }

private:
    std::size_t m_line;
};

} // namespace device
