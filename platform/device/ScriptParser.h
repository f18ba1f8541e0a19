#pragma once

#include "device/ScriptCommand.h"

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace device {

// Reads the driver's command language: one command a line, a line starting with "#" is a comment.
// A TEXT argument is the rest of the line (trimmed), or a double-quoted string in which \" is a quote,
// \n a new line and \\ a backslash. Numbers, directions and JSON values are checked here, so that a
// malformed script is refused before any of it runs.
class ScriptParser {
public:
    // The command on that line, or nothing for a blank line or a comment. Throws ScriptSyntaxError.
    static std::optional<ScriptCommand> parseLine(const std::string& text, std::size_t line);
    // Every command of the stream, in order. Throws ScriptSyntaxError at the first malformed line.
    static std::vector<ScriptCommand> parse(std::istream& input);

    // The command names, in the order the help lists them.
    static const std::vector<std::string>& commandNames();
};

} // namespace device
