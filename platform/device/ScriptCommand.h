#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace device {

// One command of a script or of the interactive shell: its name ("tap", "expect-alert" ...), its
// arguments as written (a TEXT argument unquoted, with its escapes resolved) and the line it came from.
struct ScriptCommand {
    std::size_t line = 0;
    std::string name;
    std::vector<std::string> arguments;

    const std::string& argument(std::size_t index) const { return arguments.at(index); }
    bool hasArgument(std::size_t index) const { return index < arguments.size(); }
};

} // namespace device
