/*
 * Checks StreamSafeText, which keeps at most thirty combining marks after each base character and
 * drops the rest. leftOutMarks() reports whether anything was dropped, and offsetOf() maps byte
 * offsets of the original into the shortened text. The case table shows what counts toward the
 * limit and what resets it. The offset test pins down how positions inside and after the removed
 * marks are mapped.
 */
#include "graphics/StreamSafeText.h"
#include "support/RepeatedText.h"

#include <gtest/gtest.h>

using graphics::StreamSafeText;

namespace {

const std::string kAcute = "\u0301";      // above, combining class 230
const std::string kGraveBelow = "\u0316"; // below, combining class 220

} // namespace

TEST(StreamSafeTextTest, AtMostThirtyCombiningMarksFollowEachBaseCharacter) {
    struct Case {
        const char* name;
        std::string original;
        std::string laidOut;
    };
    const std::string thirty = repeated(kAcute, 30);
    // Marks above and below share one count, so twenty of each keep only ten of the second kind.
    // Marks with no base before them are still capped at thirty. An ill-formed byte starts a fresh
    // count. Variation selectors are not counted at all.
    const Case cases[] = {
        {"plain text", "Hello, library", "Hello, library"},
        {"accents composed and decomposed", "Zo\u00EB E\u0301va Vi\u1EC7t Vie\u0323\u0302t",
         "Zo\u00EB E\u0301va Vi\u1EC7t Vie\u0323\u0302t"},
        {"emoji with joiners, skin tones, flags and presentation selectors",
         "\U0001F469\u200D\U0001F393 \U0001F44B\U0001F3FD \U0001F1F7\U0001F1F8 \U0001F3DB\uFE0F",
         "\U0001F469\u200D\U0001F393 \U0001F44B\U0001F3FD \U0001F1F7\U0001F1F8 \U0001F3DB\uFE0F"},
        {"thirty marks stay", "Z" + thirty, "Z" + thirty},
        {"the thirty-first goes", "Z" + thirty + kAcute + "!", "Z" + thirty + "!"},
        {"marks above and below count together", "Z" + repeated(kAcute, 20) + repeated(kGraveBelow, 20),
         "Z" + repeated(kAcute, 20) + repeated(kGraveBelow, 10)},
        {"each base character has its own thirty", "a" + repeated(kAcute, 40) + "b" + repeated(kAcute, 35),
         "a" + thirty + "b" + thirty},
        {"marks with no base before them", repeated(kAcute, 35) + "x", thirty + "x"},
        {"an ill-formed byte stands as a base", "Z" + thirty + "\xFF" + repeated(kAcute, 5),
         "Z" + thirty + "\xFF" + repeated(kAcute, 5)},
        {"joiners and variation selectors are not combining marks", "\u2764" + repeated("\uFE0F", 40),
         "\u2764" + repeated("\uFE0F", 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamSafeText text(c.original);
        EXPECT_EQ(text.text(), c.laidOut);
        // leftOutMarks must be true exactly when the output differs from the input.
        EXPECT_EQ(text.leftOutMarks(), c.original != c.laidOut);
    }
}

TEST(StreamSafeTextTest, OffsetsOfTheOriginalFallInTheTextLaidOut) {
    // "Z", 32 marks of two bytes each, "b": marks 31 and 32 (bytes 61 to 64) are left out.
    std::string original = "Z" + repeated(kAcute, 32) + "b";
    StreamSafeText text(original);
    ASSERT_EQ(text.text().size(), original.size() - 4);
    struct Case {
        std::size_t original;
        std::size_t laidOut;
    };
    // Offsets 61 through 65 lie inside the dropped marks or at "b" right after them, and all map
    // to 61, where the 4 removed bytes were. The end, 66, maps to 62. Offset 1000 lies past the
    // end and clamps to 62.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{59, 59}, Case{61, 61}, Case{62, 61}, Case{64, 61},
                   Case{65, 61}, Case{66, 62}, Case{1000, 62}}) {
        SCOPED_TRACE(c.original);
        EXPECT_EQ(text.offsetOf(c.original), c.laidOut);
    }

    // Nothing is dropped here, so every offset up to the end (4 bytes, with ë taking two) maps to
    // itself.
    StreamSafeText unchanged("Zo\u00EB");
    for (std::size_t offset = 0; offset <= 4; ++offset)
        EXPECT_EQ(unchanged.offsetOf(offset), offset);
}
