#pragma once

#include <string>
#include <string_view>

namespace device {

// Texts that the shell and scripts print come from other students too: a message may hold escape
// codes that retitle or clear the terminal, a bell, line breaks that spell a fake prompt, or bidi
// overrides that reorder what is read. Printed through here, no byte of such a text drives the
// terminal and one text stays on one line.
class TerminalText {
public:
    // The text with "\n", "\r" and "\t" for those breaks, "\xHH" for the other C0 controls, DEL and
    // bytes that are not UTF-8, and "\u{HHHH}" for the C1 controls, line and paragraph separators and
    // bidi embedding, override and isolate characters. Everything else stays as it is.
    static std::string escaped(std::string_view text);
    // The escaped text between double quotes, as error messages show a text.
    static std::string quoted(std::string_view text);
};

} // namespace device
