#include "foundation/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using foundation::Text;

namespace {
// "a😀b": the emoji is one code point outside the BMP, two UTF-16 units, four UTF-8 bytes.
const std::string emojiText = "a\xF0\x9F\x98\x80"
                              "b";
const std::string grinning = "\xF0\x9F\x98\x80";
} // namespace

TEST(Text, LengthsCountUtf16Units) {
    struct Case {
        std::string text;
        std::size_t units;
    } cases[] = {
        {"", 0},
        {"CSE 142", 7},
        {"\xC3\xA7"
         "a",
         2},                      // ça: one unit per BMP character
        {emojiText, 4},           // a, surrogate pair, b
        {grinning + grinning, 4}, // two pairs
        {"e\xCC\x81", 2},         // e + combining acute
        {"\xFF"
         "a",
         2}, // a stray byte counts as one replacement character
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::utf16Length(c.text), c.units) << c.text;
}

TEST(Text, RangesNeverCutASurrogatePair) {
    EXPECT_EQ(Text::utf16Substring(emojiText, 0, 1), "a");
    EXPECT_EQ(Text::utf16Substring(emojiText, 1, 2), grinning);
    // Half of the pair on either side widens to the whole character.
    EXPECT_EQ(Text::utf16Substring(emojiText, 1, 1), grinning);
    EXPECT_EQ(Text::utf16Substring(emojiText, 2, 2), grinning + "b");
    // Out-of-range ranges are clamped.
    EXPECT_EQ(Text::utf16Substring(emojiText, 3, 100), "b");
    EXPECT_EQ(Text::utf16Substring(emojiText, 100, 1), "");

    EXPECT_EQ(Text::replacingUtf16Range(emojiText, 1, 2, "-"), "a-b");
    EXPECT_EQ(Text::replacingUtf16Range(emojiText, 4, 0, "!"), emojiText + "!");
    EXPECT_EQ(Text::replacingUtf16Range("abc", 1, 1, ""), "ac");
    EXPECT_EQ(Text::replacingUtf16Range("abc", 9, 9, "d"), "abcd");

    EXPECT_EQ(Text::utf8OffsetOfUtf16(emojiText, 1), 1u);
    EXPECT_EQ(Text::utf8OffsetOfUtf16(emojiText, 2), 1u); // inside the pair: its start
    EXPECT_EQ(Text::utf8OffsetOfUtf16(emojiText, 3), 5u);
    EXPECT_EQ(Text::utf8OffsetOfUtf16(emojiText, 99), emojiText.size());
}

TEST(Text, FirstCharacterIsWhole) {
    EXPECT_EQ(Text::firstCharacter(""), "");
    EXPECT_EQ(Text::firstCharacter("Ada"), "A");
    EXPECT_EQ(Text::firstCharacter(grinning + "x"), grinning);
    EXPECT_EQ(Text::firstCharacter("e\xCC\x81mile"), "e\xCC\x81");
    EXPECT_EQ(Text::firstCharacter("\xC3\x89mile"), "\xC3\x89");
    // ASCII pairs take a short way, which must still keep CR LF together and one letter alone.
    EXPECT_EQ(Text::firstCharacter("\r\nx"), "\r\n");
    EXPECT_EQ(Text::firstCharacter("\rx"), "\r");
    EXPECT_EQ(Text::firstCharacter("Z"), "Z");
    EXPECT_EQ(Text::firstCharacter("a\xE2\x80\x8D"), "a\xE2\x80\x8D"); // a joiner stays with its letter
}

// Each thread breaks its own texts at the same time as the others; every answer stays whole.
TEST(Text, FirstCharacterFromSeveralThreadsAtOnce) {
    const std::vector<std::pair<std::string, std::string>> cases = {{"Ada", "A"},
                                                                    {grinning + "x", grinning},
                                                                    {"e\xCC\x81mile", "e\xCC\x81"},
                                                                    {"", ""},
                                                                    {"\xC3\x89", "\xC3\x89"}};
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                auto& [text, first] = cases[static_cast<std::size_t>(t + i) % cases.size()];
                if (Text::firstCharacter(text) != first)
                    ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST(Text, LowercaseTrimAndDigits) {
    EXPECT_EQ(Text::lowercase("\xC3\x87SE \xC3\x9C"
                              "BER"),
              "\xC3\xA7se \xC3\xBC"
              "ber");
    EXPECT_EQ(Text::trimmed(" \t\n Math 20 \xC2\xA0\n"), "Math 20"); // ends with a no-break space
    EXPECT_EQ(Text::trimmed("   "), "");

    EXPECT_EQ(Text::firstDecimalDigitUtf16Index("CSE142"), 3u);
    EXPECT_EQ(Text::firstDecimalDigitUtf16Index(grinning + "A1"), 3u);
    EXPECT_EQ(Text::firstDecimalDigitUtf16Index("MATH \xD9\xA3"), 5u); // Arabic-Indic three
    EXPECT_EQ(Text::firstDecimalDigitUtf16Index("\xC2\xBD"
                                                "x"),
              std::nullopt); // ½ is not Nd
    EXPECT_EQ(Text::firstDecimalDigitUtf16Index(""), std::nullopt);
}

TEST(Text, ContainsFoldsCaseAndDiacriticsOnBothSides) {
    struct Case {
        std::string haystack;
        std::string needle;
        bool found;
    } cases[] = {
        {"CSE142", "\xC3\xA7se14", true}, // çse14
        {"CSE142", "cse 14", false},
        {"Caf\xC3\xA9 Society", "CAFE", true},
        {"cafe", "CAF\xC3\x89", true},
        {"Na\xC3\xAFve Art", "naive", true},
        {"e\xCC\x81t\xC3\xA9", "ETE", true}, // decomposed and precomposed accents
        {"Stra\xC3\x9F"
         "e",
         "STRASSE", true},
        {"Biology", "chem", false},
        {"Biology", "", false},
        {"", "", false},
        {"", "a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::containsIgnoringCaseAndDiacritics(c.haystack, c.needle), c.found)
            << c.haystack << " / " << c.needle;
        // Folded once, the texts answer the same.
        EXPECT_EQ(Text::foldedContains(Text::foldedForSearch(c.haystack), Text::foldedForSearch(c.needle)),
                  c.found)
            << c.haystack << " / " << c.needle << " (folded once)";
    }
}

TEST(Text, LocalizedCaseInsensitiveOrder) {
    Text::setLocale("en_US");
    std::vector<std::string> titles = {"chemistry 5", "Math 20", "Biology 20", "art 10", "Math 100"};
    std::sort(titles.begin(), titles.end(), [](const std::string& a, const std::string& b) {
        return Text::localizedCaseInsensitiveCompare(a, b) < 0;
    });
    EXPECT_EQ(titles,
              (std::vector<std::string>{"art 10", "Biology 20", "chemistry 5", "Math 100", "Math 20"}));

    EXPECT_EQ(Text::localizedCaseInsensitiveCompare("MATH 20", "math 20"), 0);
    EXPECT_NE(Text::localizedCaseInsensitiveCompare("cote", "c\xC3\xB4te"), 0); // accents still count
    EXPECT_LT(Text::localizedCaseInsensitiveCompare("\xC3\xA9"
                                                    "cole",
                                                    "zebra"),
              0);
}

TEST(Text, LocaleIsSettable) {
    // In Swedish "ö" sorts after "z"; in English beside "o".
    Text::setLocale("sv_SE");
    EXPECT_GT(Text::localizedCaseInsensitiveCompare("\xC3\xB6l", "zebra"), 0);
    Text::setLocale("en_US");
    EXPECT_LT(Text::localizedCaseInsensitiveCompare("\xC3\xB6l", "zebra"), 0);
    EXPECT_EQ(Text::locale(), "en_US");
}
