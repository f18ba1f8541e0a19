#include "graphics/TextLayout.h"
#include "foundation/Log.h"
#include "graphics/FontTable.h"
#include "graphics/ImageContext.h"

#include <gtest/gtest.h>

#include <limits>

using namespace graphics;

namespace {

const Font kBubbleFont("HelveticaNeue-Light", 14);
const std::string kLongMessage =
    "Are you still in the library? I am on the second floor near the windows, come "
    "and find me when you are done with the lab.";

} // namespace

TEST(TextLayoutTest, WrapsAtTheWidthWithUnboundedHeight) {
    double line = TextLayout::lineHeight(kBubbleFont);
    EXPECT_NEAR(line, 14 * 1.193, 0.01) << "lines as far apart as the phone sets them";

    Size wrapped = TextLayout::sizeThatFits(kLongMessage, kBubbleFont, 200);
    EXPECT_LE(wrapped.width, 200);
    EXPECT_GT(wrapped.width, 150) << "lines are filled before wrapping";
    EXPECT_GE(wrapped.height, 3 * line - 0.01);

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
    Size word = TextLayout::sizeThatFits(std::string(120, 'w'), kBubbleFont, 200);
    EXPECT_LE(word.width, 200);
    EXPECT_GT(word.height, line);

    EXPECT_NEAR(TextLayout::sizeThatFits("one\ntwo\nthree", kBubbleFont, 200).height, 3 * line, 0.01);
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
    EXPECT_NEAR(large.width / small.width, 3, 0.05) << "unhinted metrics scale with the size";
}

TEST(TextLayoutTest, LineLimitCountsInTheFittingSize) {
    TextStyle style{kBubbleFont};
    style.numberOfLines = 2;
    for (LineBreakMode mode : {LineBreakMode::WordWrap, LineBreakMode::TruncateTail}) {
        style.lineBreakMode = mode;
        EXPECT_NEAR(TextLayout::sizeThatFits(kLongMessage, style, 200).height,
                    2 * TextLayout::lineHeight(kBubbleFont), 0.01);
    }
}

TEST(TextLayoutTest, TailTruncationKeepsOneLineInsideTheWidth) {
    TextStyle style{Font("HelveticaNeue", 17), Color::black()};
    style.numberOfLines = 1;
    style.lineBreakMode = LineBreakMode::TruncateTail;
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
    FontTable::faceFor("Papyrus-Condensed");
    EXPECT_EQ(fallback.weight, PANGO_WEIGHT_NORMAL);
    EXPECT_EQ(fallback.style, PANGO_STYLE_NORMAL);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Papyrus-Condensed"));
    EXPECT_EQ(TextLayout::measure("Class", Font("Papyrus-Condensed", 17)),
              TextLayout::measure("Class", Font("HelveticaNeue", 17)));
}

TEST(FontTableTest, FacesDrawDifferently) {
    Size regular = TextLayout::measure("Messages", Font("HelveticaNeue", 17));
    Size bold = TextLayout::measure("Messages", Font("HelveticaNeue-Bold", 17));
    EXPECT_GT(bold.width, regular.width);
    EXPECT_EQ(TextLayout::measure("Messages", Font::systemFont(17)), regular);
}
