/*
 * Checks that TerminalText::escaped leaves printable text, including accented letters,
 * right-to-left script and emoji sequences, untouched. It writes ASCII and C1 controls,
 * bidirectional and line-separator code points, and invalid UTF-8 bytes as visible escapes. quoted
 * wraps the escaped text in double quotes.
 */
#include "device/TerminalText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::string text;
    std::string printed;
};

TEST(TerminalTextTest, EscapesEveryCharacterThatCouldDriveTheTerminalAndNothingElse) {
    const Case cases[] = {
        {"Sign In", "Sign In"},
        {"josé 👩‍🎓 🇷🇸 مرحبا", "josé 👩‍🎓 🇷🇸 مرحبا"},
        {"a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
        {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7F"},
        {"c1 \xc2\x9b"
         "2J \xc2\x85",
         "c1 \\u{009B}2J \\u{0085}"},
        {"\xe2\x80\xae"
         "evil\xe2\x80\xac \xe2\x81\xa6"
         "x\xe2\x81\xa9",
         "\\u{202E}evil\\u{202C} \\u{2066}x\\u{2069}"},
        {"line\xe2\x80\xa8para\xe2\x80\xa9", "line\\u{2028}para\\u{2029}"},
        {"bad \xff\xc3 utf", "bad \\xFF\\xC3 utf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device::TerminalText::escaped(c.text), c.printed) << c.printed;
    EXPECT_EQ(device::TerminalText::quoted("a\x1b"), "\"a\\x1B\"");
}

} // namespace
