// Device scripts and the shell's command lines.
#include "device/ScriptParser.h"
#include "device/ScriptSyntaxError.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        std::istringstream input(text);
        // A syntax error is the expected answer to most inputs and is swallowed; any other
        // exception reaches the fuzzer.
        device::ScriptParser::parse(input);
    } catch (const device::ScriptSyntaxError&) {
    }
    try {
        // With no newline, find gives npos and substr keeps the whole text.
        device::ScriptParser::parseLine(text.substr(0, text.find('\n')), 1);
    } catch (const device::ScriptSyntaxError&) {
    }
    return 0;
}
