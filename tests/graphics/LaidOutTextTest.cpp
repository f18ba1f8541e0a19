/*
 * Checks LaidOutText, which takes a UTF-8 string and gives back text() plus offsetOf(). text() is
 * the string itself when it is within limits. Otherwise text() drops the excess bidirectional
 * controls and combining marks, and puts a zero-width space into each overlong run that has no
 * break. offsetOf() maps a byte offset of the original into that laid-out text. The tests cover
 * text that is left alone, the exact rewrite of hostile input, limits that hold on texts of about
 * 65,000 bytes, and offsets across breaks that were put in and characters that were left out.
 */
#include "graphics/LaidOutText.h"
#include "support/RepeatedText.h"

#include <gtest/gtest.h>

#include <algorithm>

using graphics::BreakableText;
using graphics::LaidOutText;

namespace {

const std::string kBreak = "\u200B"; // zero-width space

// `count` units, a break before every `perPiece` of them.
std::string inPieces(const std::string& unit, int count, int perPiece = 8) {
    // No break goes before the first unit, so inPieces("x", 20) gives eight x, a break, eight x, a
    // break, then four x.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i > 0 && i % perPiece == 0 ? kBreak : "") + unit;
    return text;
}
// Bidirectional controls: the embeddings RLE and LRE, their terminator PDF, the isolate RLI with
// its terminator PDI, and the override RLO. Each one is three bytes in UTF-8.
const std::string kRLE = "\u202B";
const std::string kLRE = "\u202A";
const std::string kPDF = "\u202C";
const std::string kRLI = "\u2067";
const std::string kPDI = "\u2069";
const std::string kRLO = "\u202E";

// Counts matches that do not overlap, resuming the search just past each match.
std::size_t count(std::string_view text, std::string_view piece) {
    std::size_t found = 0;
    for (auto at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size()))
        ++found;
    return found;
}

} // namespace

TEST(LaidOutTextTest, OrdinaryTextIsLaidOutAsItIs) {
    const std::string sentence = "Are you still in the library? I am on the second floor near the windows. ";
    // Each case sits at or inside a limit. A run of exactly 512 x has no break put in, because
    // only longer runs are split, and 63 RLEs reach the deepest level allowed, so nothing is
    // dropped.
    const std::string cases[] = {
        "Zo\u00EB E\u0301va Vi\u1EC7t Vie\u0323\u0302t",
        "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 - see you at 5",
        "\U0001F469\u200D\U0001F393 \U0001F44B\U0001F3FD \U0001F1F7\U0001F1F8 \U0001F3DB\uFE0F",
        repeated(sentence, 70), // 5,000 characters
        "Nested as people write it: \u2067\u05E9\u05DC\u05D5\u05DD \u202Bab\u202C\u2069 done",
        repeated("x", 512),
        repeated("\u4E2D\u6587", 400),                 // ideographs break between any two
        repeated(repeated("x", 99) + "-", 10),         // a hyphen every hundred letters
        repeated(kRLE + "a", 63) + repeated(kPDF, 63), // as deep as the algorithm goes
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        LaidOutText shown(text);
        EXPECT_EQ(shown.text(), text);
        // Comparing the data pointers shows that unchanged input is served from the caller's own
        // string.
        EXPECT_EQ(shown.text().data(), text.data()) << "no copy";
    }
}

TEST(LaidOutTextTest, HostileTextIsLaidOutAsLess) {
    struct Case {
        const char* name;
        std::string original;
        std::string laidOut;
    };
    // RLE raises the level to the next odd one (1, 3, ... 125), so 63 fit. LRE raises it to the
    // next even one (2, 4, ... 124), so only 62 fit. Each control past that depth goes along with
    // its PDF or PDI, but the letters between them stay. A cluster of two code points makes the
    // piece four clusters, so a break never splits e from its accent.
    const Case cases[] = {
        {"a run without a break longer than 512 characters is laid out in pieces of 8", repeated("x", 1300),
         inPieces("x", 1300)},
        {"runs count from the last opportunity", "ab-" + repeated("x", 600), "ab-" + inPieces("x", 600)},
        {"never inside a cluster", repeated("e\u0301", 300), inPieces("e\u0301", 300, 4)},
        {"private-use characters", repeated("\uE000", 600), inPieces("\uE000", 600)},
        {"ill-formed bytes are a character each", repeated("\x80", 600), inPieces("\x80", 600)},
        {"right-to-left embeddings past level 125", repeated(kRLE + "a", 100) + repeated(kPDF, 100),
         repeated(kRLE + "a", 63) + repeated("a", 37) + repeated(kPDF, 63)},
        {"left-to-right embeddings past level 124", repeated(kLRE + "a", 100) + repeated(kPDF, 100),
         repeated(kLRE + "a", 62) + repeated("a", 38) + repeated(kPDF, 62)},
        {"isolates past level 125, with their matching PDIs", repeated(kRLI + "a", 200) + repeated(kPDI, 200),
         repeated(kRLI + "a", 63) + repeated("a", 137) + repeated(kPDI, 63)},
        {"a new paragraph starts at level 0", repeated(kRLE, 70) + "\n" + repeated(kRLE, 10),
         repeated(kRLE, 63) + "\n" + repeated(kRLE, 10)},
        {"marks, controls and a long run together",
         "Z" + repeated("\u0301", 40) + " " + repeated(kRLO + "b", 70) + " " + repeated("y", 600),
         "Z" + repeated("\u0301", 30) + " " + repeated(kRLO + "b", 63) + repeated("b", 7) + " " +
             inPieces("y", 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutText shown(c.original);
        EXPECT_EQ(shown.text(), c.laidOut);
    }
}

TEST(LaidOutTextTest, TextsAsSentKeepFewControlsAndNoLongRun) {
    struct Case {
        const char* name;
        std::string original;
    };
    // Every case is close to 65,000 bytes: 65,000 one-byte letters, 8,125 × 8 bytes, 21,800 × 3
    // bytes (65,400) and 16,000 × 4 bytes (64,000).
    const Case cases[] = {
        {"65,000 x", repeated("x", 65'000)},
        {"nested isolates and overrides between letters", repeated(kRLI + "a" + kRLO + "b", 8'125)},
        {"21,800 private-use characters", repeated("\uE000", 21'800)},
        {"16,000 U+10FFFD", repeated("\U0010FFFD", 16'000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutText shown(c.original);
        std::string_view text = shown.text();
        EXPECT_LE(count(text, kRLI) + count(text, kRLO), 63u);
        std::size_t longest = 0, run = 0;
        // run counts code points since the last break. A byte of the form 10xxxxxx continues a
        // code point and is skipped. The break's own continuation bytes are skipped as well, so
        // the break resets run without adding to it.
        for (std::size_t offset = 0; offset < text.size(); ++offset) {
            if (text.substr(offset).starts_with(kBreak))
                run = 0;
            else if ((static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80)
                longest = std::max(longest, ++run);
        }
        EXPECT_LE(longest, BreakableText::PieceLength);
        // The end of the original must map to the end of the laid-out text, however many bytes
        // were added or removed.
        EXPECT_EQ(shown.offsetOf(c.original.size()), text.size());
    }
}

TEST(LaidOutTextTest, OffsetsOfTheStoredTextFallInTheTextLaidOut) {
    struct Offset {
        std::size_t original;
        std::size_t laidOut;
    };
    struct Case {
        const char* name;
        std::string original;
        std::vector<Offset> offsets;
    };
    // An offset where a break was put in maps to just after the break, so offset 8 maps to 8 + 3 =
    // 11. An offset past the end, such as 5000, clamps to the end. In the last case, offset 61
    // (the mark left out) and offset 63 (the first q) both map to 64, past the first break. There
    // are 75 breaks in all, one before q1 and one before each of q9 through q593, and the 2 bytes
    // of the dropped mark are lost, so 663 maps to 661 + 75 × 3.
    const Case cases[] = {
        // Breaks of 3 bytes before letters 8, 16, ... 1024.
        {"before a break put in is after it",
         repeated("x", 1030),
         {{0, 0},
          {7, 7},
          {8, 11},
          {9, 12},
          {1024, 1024 + 128 * 3},
          {1030, 1030 + 128 * 3},
          {5000, 1030 + 128 * 3}}},
        // 64 RLEs of 3 bytes: the 64th (bytes 189 to 191) goes; its PDF (bytes 192 to 194) too.
        {"in a control left out is where it was",
         repeated(kRLE, 64) + repeated(kPDF, 64) + "z",
         {{189, 189}, {190, 189}, {192, 189}, {194, 189}, {195, 189}, {198, 192}, {384, 378}, {385, 379}}},
        // "Z", 31 marks (the last, bytes 61 and 62, goes), then 600 letters in one run with the accented
        // letter: breaks before the first letter, the ninth and every eighth after.
        {"marks, then a long run",
         "Z" + repeated("\u0301", 31) + repeated("q", 600),
         {{60, 60}, {61, 64}, {62, 64}, {63, 64}, {64, 65}, {70, 71}, {71, 75}, {663, 661 + 75 * 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutText shown(c.original);
        for (Offset offset : c.offsets) {
            SCOPED_TRACE(offset.original);
            EXPECT_EQ(shown.offsetOf(offset.original), offset.laidOut);
        }
    }
}
