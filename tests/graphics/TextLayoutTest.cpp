/*
 * Checks TextLayout's measuring and drawing, and FontTable's mapping of font names to faces. Sizes
 * come from sizeThatFits, measure, inkBounds and insertionPointAfter. Pictures come from draw into
 * an ImageContext at scale 2, so one point spans two pixels in the checks on ink. The helpers
 * compare images pixel by pixel, count pixels that are not black, and find the inked columns. The
 * tests cover wrapping, line limits, truncation, alignment, font fallback, capped combining marks,
 * colour emoji, boxes for characters that no font has, and the caret after runs split into pieces.
 */
#include "graphics/TextLayout.h"
#include "foundation/Log.h"
#include "graphics/FontTable.h"
#include "graphics/ImageContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>

using namespace graphics;

namespace {

const Font kBubbleFont("HelveticaNeue-Light", 14);
const std::string kLongMessage =
    "Are you still in the library? I am on the second floor near the windows, come "
    "and find me when you are done with the lab.";

} // namespace

TEST(TextLayoutTest, WrapsAtTheWidthWithUnboundedHeight) {
    double line = TextLayout::lineHeight(kBubbleFont);
    // The line height is expected to be 1.193 times the point size, for example about 16.7 points
    // at size 14.
    EXPECT_NEAR(line, 14 * 1.193, 0.01) << "lines as far apart as the phone sets them";

    Size wrapped = TextLayout::sizeThatFits(kLongMessage, kBubbleFont, 200);
    EXPECT_LE(wrapped.width, 200);
    EXPECT_GT(wrapped.width, 150) << "lines are filled before wrapping";
    EXPECT_GE(wrapped.height, 3 * line - 0.01);

    // A width of 0 means no wrapping, the same as an infinite width: the message fits on one line
    // more than 400 points wide.
    Size oneLine = TextLayout::sizeThatFits(kLongMessage, kBubbleFont, 0);
    EXPECT_GT(oneLine.width, 400);
    EXPECT_DOUBLE_EQ(oneLine.height, line);
    EXPECT_EQ(TextLayout::sizeThatFits(kLongMessage, kBubbleFont, std::numeric_limits<double>::infinity()),
              oneLine);

    Size shortText = TextLayout::sizeThatFits("Hi", kBubbleFont, 200);
    EXPECT_LT(shortText.width, 40) << "a short text is as wide as its text, not the box";
    EXPECT_DOUBLE_EQ(shortText.height, line);
}

TEST(TextLayoutTest, LongWordsBreakAndNewlinesStartLines) {
    double line = TextLayout::lineHeight(kBubbleFont);
    // A word of 120 w is wider than 200 points, so it has to break inside the word to fit.
    Size word = TextLayout::sizeThatFits(std::string(120, 'w'), kBubbleFont, 200);
    EXPECT_LE(word.width, 200);
    EXPECT_GT(word.height, line);

    EXPECT_NEAR(TextLayout::sizeThatFits("one\ntwo\nthree", kBubbleFont, 200).height, 3 * line, 0.01);
    // Empty text still takes the height of one line, with zero width.
    Size empty = TextLayout::sizeThatFits("", kBubbleFont, 200);
    EXPECT_EQ(empty.width, 0);
    EXPECT_DOUBLE_EQ(empty.height, line);
}

TEST(TextLayoutTest, ResultsAreDeterministicAndFollowTheSize) {
    Size first = TextLayout::sizeThatFits(kLongMessage, kBubbleFont, 200);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TextLayout::sizeThatFits(kLongMessage, kBubbleFont, 200), first);
    Size small = TextLayout::measure("FL", Font("HelveticaNeue", 16));
    Size large = TextLayout::measure("FL", Font("HelveticaNeue", 48));
    // Tripling the size from 16 to 48 must triple the width, within 5 %.
    EXPECT_NEAR(large.width / small.width, 3, 0.05) << "unhinted metrics scale with the size";
}

TEST(TextLayoutTest, LineLimitCountsInTheFittingSize) {
    TextStyle style{kBubbleFont};
    style.numberOfLines = 2;
    for (LineBreakMode mode : {LineBreakMode::WordWrap, LineBreakMode::TruncateTail}) {
        style.lineBreakMode = mode;
        // With numberOfLines set to 2, the fitting height is two lines in both modes, even though
        // the message needs more.
        EXPECT_NEAR(TextLayout::sizeThatFits(kLongMessage, style, 200).height,
                    2 * TextLayout::lineHeight(kBubbleFont), 0.01);
    }
}

TEST(TextLayoutTest, TailTruncationKeepsOneLineInsideTheWidth) {
    TextStyle style{Font("HelveticaNeue", 17), Color::black()};
    style.numberOfLines = 1;
    style.lineBreakMode = LineBreakMode::TruncateTail;
    // A 100 by 40 point canvas at scale 2 is 200 by 80 pixels. The text is drawn into a rect 60
    // points wide, so the ink must end before pixel column 120 and stay within one line's height
    // in pixels.
    ImageContext context({100, 40}, false, 2);
    TextLayout::draw(context.cairo(), kLongMessage, style, {0, 0, 60, 40});
    auto image = context.image();
    int inkRight = -1, inkBottom = -1;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            if (image->pixelAt(x, y).alpha > 0) {
                inkRight = std::max(inkRight, x);
                inkBottom = std::max(inkBottom, y);
            }
    ASSERT_GE(inkRight, 0);
    EXPECT_LT(inkRight, 60 * 2);
    EXPECT_LT(inkBottom, TextLayout::lineHeight(style.font) * 2 + 1);
}

TEST(TextLayoutTest, CentredTextStandsInTheMiddleOfItsRect) {
    TextStyle style{Font("HelveticaNeue-Bold", 17), Color::black()};
    style.alignment = TextAlignment::Center;
    ImageContext context({200, 30}, false, 1);
    TextLayout::draw(context.cairo(), "Title", style, {0, 0, 200, 30});
    auto image = context.image();
    int minX = 200, maxX = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            if (image->pixelAt(x, y).alpha > 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    // At scale 1 on a canvas 200 pixels wide, the midpoint of the inked columns must be within 3
    // pixels of column 100.
    EXPECT_NEAR((minX + maxX) / 2.0, 100, 3);
}

TEST(FontTableTest, KnownNamesMapSilentlyAndUnknownOnesFallBackOnce) {
    foundation::LogCapture log;
    for (const char* name : {"HelveticaNeue", "HelveticaNeue-Light", "HelveticaNeue-Italic",
                             "HelveticaNeue-Medium", "HelveticaNeue-Bold", "System", "System-Bold"}) {
        EXPECT_TRUE(FontTable::contains(name)) << name;
        EXPECT_EQ(FontTable::faceFor(name).family, "Nimbus Sans");
    }
    EXPECT_TRUE(log.lines().empty());

    FontFace fallback = FontTable::faceFor("Papyrus-Condensed");
    // The fallback is asked for twice, yet only one log line is expected, so an unknown name is
    // reported once.
    FontTable::faceFor("Papyrus-Condensed");
    EXPECT_EQ(fallback.weight, PANGO_WEIGHT_NORMAL);
    EXPECT_EQ(fallback.style, PANGO_STYLE_NORMAL);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Papyrus-Condensed"));
    // The unknown name measures the same as HelveticaNeue at the same size.
    EXPECT_EQ(TextLayout::measure("Class", Font("Papyrus-Condensed", 17)),
              TextLayout::measure("Class", Font("HelveticaNeue", 17)));
}

TEST(FontTableTest, FacesDrawDifferently) {
    Size regular = TextLayout::measure("Messages", Font("HelveticaNeue", 17));
    Size bold = TextLayout::measure("Messages", Font("HelveticaNeue-Bold", 17));
    EXPECT_GT(bold.width, regular.width);
    // systemFont measures the same as HelveticaNeue at that size.
    EXPECT_EQ(TextLayout::measure("Messages", Font::systemFont(17)), regular);
}

namespace {

std::string withMarks(const std::string& base, int count) {
    // Above and below in turn, as text piled with accents comes; the fonts here stack diaereses one
    // over the other, so each one kept shows.
    std::string text = base;
    // Even positions add U+0308 and odd ones add U+0316, so 30 marks are 15 above and 15 below.
    for (int i = 0; i < count; ++i)
        text += i % 2 ? "\u0316" : "\u0308";
    return text;
}

// The text drawn black on a transparent canvas at the phone's scale.
std::shared_ptr<Image> drawn(const std::string& text, const TextStyle& style, Size size) {
    // The false argument gives a transparent canvas, and the 2 is the pixel scale used by every
    // picture check below.
    ImageContext context(size, false, 2);
    TextLayout::draw(context.cairo(), text, style, {{0, 0}, size});
    return context.image();
}

bool samePixels(const Image& a, const Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
        return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            if (!(a.pixelAt(x, y) == b.pixelAt(x, y)))
                return false;
    return true;
}

// A pixel in a picture's own colours rather than in the black of the text.
bool isColoured(Image::Pixel p) {
    // The text is black, so any channel above 60 on a fairly opaque pixel means the pixel comes
    // from the emoji's own colours.
    return p.alpha > 128 && std::max({p.red, p.green, p.blue}) > 60;
}

// inPixels is already in pixels: callers double the point values themselves.
int colouredPixels(const Image& image, Rect inPixels) {
    int count = 0;
    for (int y = static_cast<int>(inPixels.minY()); y < static_cast<int>(inPixels.maxY()); ++y)
        for (int x = static_cast<int>(inPixels.minX()); x < static_cast<int>(inPixels.maxX()); ++x)
            count += isColoured(image.pixelAt(x, y)) ? 1 : 0;
    return count;
}

// The columns [first, last] that hold ink, or {-1, -1}.
std::pair<int, int> inkColumns(const Image& image) {
    int first = -1, last = -1;
    // Scanning column by column, each column stops at its first inked pixel. first keeps the first
    // column that has ink, and last ends up as the rightmost one.
    for (int x = 0; x < image.pixelWidth(); ++x)
        for (int y = 0; y < image.pixelHeight(); ++y)
            if (image.pixelAt(x, y).alpha > 64) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

TEST(TextLayoutTest, NoMoreThanThirtyCombiningMarksFollowABaseCharacter) {
    TextStyle style{kBubbleFont, Color::black()};
    for (std::string base : {"Z", "e"}) {
        SCOPED_TRACE(base);
        std::string thirty = withMarks(base, 30);
        std::string piled = withMarks(base, 1000);
        // With 1000 marks against 30, the size, ink bounds, caret and pixels must all match, which
        // shows that everything past thirty is dropped before layout.
        EXPECT_EQ(TextLayout::measure(piled, kBubbleFont), TextLayout::measure(thirty, kBubbleFont));
        EXPECT_EQ(TextLayout::inkBounds(piled, kBubbleFont), TextLayout::inkBounds(thirty, kBubbleFont));
        EXPECT_EQ(TextLayout::insertionPointAfter(piled + "ok", style, 200),
                  TextLayout::insertionPointAfter(thirty + "ok", style, 200))
            << "the caret after the original text stands after the text laid out";
        // Two piles joined by a space check that the second base gets its own thirty instead of
        // being cut by the count of the first.
        EXPECT_TRUE(samePixels(*drawn(piled + " " + piled, style, {200, 200}),
                               *drawn(thirty + " " + thirty, style, {200, 200})))
            << "each base character keeps thirty";
        EXPECT_GT(TextLayout::inkBounds(thirty, kBubbleFont).height(),
                  TextLayout::inkBounds(withMarks(base, 2), kBubbleFont).height())
            << "the marks kept are drawn";
    }
}

TEST(TextLayoutTest, EmojiDrawInColourOnePictureForEachSequence) {
    const Font font("HelveticaNeue", 17);
    double plainLine = TextLayout::lineHeight(font);
    double oneEmoji = TextLayout::measure("\U0001F600", font).width;
    // One emoji must be between 17 and 23.8 points wide at size 17.
    EXPECT_GT(oneEmoji, 17) << "an emoji is about an em wide";
    EXPECT_LT(oneEmoji, 17 * 1.4);
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"with a joiner", "\U0001F469\u200D\U0001F393"},
        {"party popper", "\U0001F389"},
        {"with a presentation selector", "\U0001F3DB\uFE0F"},
        {"books", "\U0001F4DA"},
        {"test tube", "\U0001F9EA"},
        {"with a skin tone", "\U0001F44B\U0001F3FD"},
        {"a flag", "\U0001F1F7\U0001F1F8"},
        {"hot beverage", "\u2615"},
        {"grinning face", "\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Size size = TextLayout::measure(c.text, font);
        // A joined sequence, skin tone, flag or presentation selector must measure as one emoji,
        // not as its parts side by side.
        EXPECT_NEAR(size.width, oneEmoji, 0.01) << "one picture, not its parts side by side";
        EXPECT_GE(size.height, plainLine);
        EXPECT_LT(size.height, plainLine * 1.25)
            << "a line with an emoji is not much taller than one without";

        auto image = drawn("a" + c.text + "a", {font, Color::black()}, {60, 30});
        double left = TextLayout::measure("a", font).width;
        // The rect starts at the emoji's left edge in pixels (left × 2) and is 60 pixels tall, the
        // whole 30-point canvas.
        EXPECT_GT(colouredPixels(*image, {left * 2, 0, size.width * 2, 60}), 300)
            << "drawn in its own colours, not in the text's black";
        auto [first, last] = inkColumns(*image);
        // The rightmost inked column, halved to points, must be within 1.5 points of the measured
        // width of the whole text.
        EXPECT_NEAR(last / 2.0, TextLayout::measure("a" + c.text + "a", font).width, 1.5)
            << "drawn as wide as measured";
    }
}

TEST(TextLayoutTest, TextWithEmojiDrawsTheSamePixelsEveryTime) {
    TextStyle style{kBubbleFont, Color::darkGray()};
    const std::string text =
        "Hi \U0001F44B\U0001F3FD \U0001F1F7\U0001F1F8 \U0001F4DA \U0001F3DB\uFE0F see you "
        "at the library \U0001F389";
    auto first = drawn(text, style, {200, 80})->pngData();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(drawn(text, style, {200, 80})->pngData(), first);
}

TEST(TextLayoutTest, ACharacterNoFontHasDrawsAsOnePlainBox) {
    const Font font("HelveticaNeue", 24);
    TextStyle style{font, Color::black()};
    double plain = TextLayout::measure("ab", font).width;
    // An Egyptian hieroglyph (five hex digits) and a Tibetan mark (four): both one box of the same size.
    for (std::string missing : {"\U00013000", "\u0F04"}) {
        SCOPED_TRACE(missing);
        std::string text = "a" + missing + "b";
        // Subtracting the width of "ab" leaves the box alone, which is expected to be 0.7 em, or
        // 16.8 points at size 24.
        double box = TextLayout::measure(text, font).width - plain;
        EXPECT_NEAR(box, 0.7 * 24, 0.01);
        EXPECT_EQ(TextLayout::measure(text, font).height, TextLayout::lineHeight(font));

        auto image = drawn(text, style, {80, 40});
        auto [first, last] = inkColumns(*image);
        EXPECT_NEAR(last / 2.0, TextLayout::measure(text, font).width, 1.5) << "drawn as wide as measured";

        // Along the box's middle row: its two sides and nothing between them.
        double a = TextLayout::measure("a", font).width;
        // (0.952 − 0.35) × 24 × 2 is 28.9, so the scan runs along pixel row 28.
        int middle = static_cast<int>((0.952 - 0.35) * 24 * 2);
        int runs = 0;
        bool inInk = false;
        for (int x = static_cast<int>(a * 2); x < static_cast<int>((a + box) * 2); ++x) {
            bool ink = image->pixelAt(x, middle).alpha > 64;
            // A run begins wherever ink follows a gap. An empty box crossed at its middle gives
            // exactly two runs, its left and right sides.
            runs += ink && !inInk ? 1 : 0;
            inInk = ink;
        }
        EXPECT_EQ(runs, 2);
    }
}

TEST(TextLayoutTest, ARunOfCharactersNoFontHasDrawsOneBoxForEach) {
    const Font font("HelveticaNeue", 24);
    TextStyle style{font, Color::black()};
    double plain = TextLayout::measure("ab", font).width;
    double a = TextLayout::measure("a", font).width;
    struct Case {
        const char* name;
        std::string missing;
        int boxes;
    };
    const Case cases[] = {
        {"private use", "\uE000\uE000\uE000\uE000\uE000\uE000", 6},
        {"the last code point, among others", "\U0010FFFD\uE001\U00013000\U0010FFFD", 4},
        {"a mark no font has, after a letter one has", "\u0F71", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "a" + c.missing + "b";
        double boxes = TextLayout::measure(text, font).width - plain;
        // Six private-use characters give 6 × 16.8 = 100.8 points, one box each, within 0.05.
        EXPECT_NEAR(boxes, c.boxes * 0.7 * 24, 0.05);

        auto image = drawn(text, style, {240, 40});
        int middle = static_cast<int>((0.952 - 0.35) * 24 * 2);
        int sides = 0;
        bool inInk = false;
        for (int x = static_cast<int>(a * 2); x < static_cast<int>((a + boxes) * 2); ++x) {
            bool ink = image->pixelAt(x, middle).alpha > 64;
            sides += ink && !inInk ? 1 : 0;
            inInk = ink;
        }
        // Two sides for each box means neighbouring boxes are kept apart by blank pixels. The mark
        // after "a" gets a box of its own rather than joining the letter.
        EXPECT_EQ(sides, 2 * c.boxes);
    }
}

TEST(TextLayoutTest, TheCaretAfterARunLaidOutInPiecesStandsAfterItsLastCharacter) {
    TextStyle style{kBubbleFont, Color::black()};
    struct Case {
        const char* name;
        std::string text;
    };
    std::string privateUse;
    for (int i = 0; i < 600; ++i)
        privateUse += "\uE000";
    const Case cases[] = {
        {"letters", std::string(1300, 'x')},
        {"characters no font has", privateUse},
        {"letters after an accented one piled with marks", withMarks("e", 40) + std::string(700, 'q')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Size size = TextLayout::sizeThatFits(c.text, style, 200);
        Rect caret = TextLayout::insertionPointAfter(c.text, style, 200);
        // The caret's bottom must match the fitted height within 5 points, which places it on the
        // last line.
        EXPECT_NEAR(caret.maxY(), size.height, 5) << "on the last line";
        auto image = drawn(c.text, style, {200, size.height + 10});
        // The last line's ink ends where the caret stands.
        int lastInk = -1;
        // Rows run from 4 pixels below the caret's top to 4 pixels above its bottom, so ink from
        // neighbouring lines is not counted.
        for (int y = static_cast<int>(caret.minY() * 2) + 4; y < static_cast<int>(caret.maxY() * 2) - 4; ++y)
            for (int x = 0; x < image->pixelWidth(); ++x)
                if (image->pixelAt(x, y).alpha > 64)
                    lastInk = std::max(lastInk, x);
        EXPECT_NEAR(lastInk / 2.0, caret.x(), 3);
    }
}
