#pragma once

#include <stdexcept>
#include <string>

namespace ui {

// An interface file that cannot be loaded: missing, malformed, or naming a class, outlet, action,
// property or object that does not exist. The message names the file and the offending name.
class InterfaceError : public std::runtime_error {
public:
    explicit InterfaceError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace ui
