#pragma once

#include <stdexcept>
#include <string>

namespace device {

// A driver action that could not be done. The message names what was looked for and lists what is
// visible, so a failing test says what the screen showed.
class DriverError : public std::runtime_error {
public:
    explicit DriverError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace device
