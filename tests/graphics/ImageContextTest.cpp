/*
 * Draws pictures with ImageContext and checks the resulting Image pixel by pixel. A helper builds
 * the initials picture: it fills the field, measures the text, then draws it centred. whitePixels
 * scans for near-white pixels and keeps their bounding box and count, so the tests can judge where
 * the letters landed. Other tests cover scale, the starting state of opaque and transparent
 * canvases, sizes that give an empty image, drawing after end, and emoji colour.
 */
#include "graphics/ImageContext.h"
#include "graphics/Color.h"
#include "graphics/Font.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace graphics;

namespace {

// The initials picture the profile screen and the chat bubbles draw: light grey field, white letters
// measured and centred.
std::shared_ptr<Image> initialsPicture(const std::string& text, Size size, double fontSize) {
    // The second argument false gives a transparent canvas (see TransparentCanvasStartsClear), and
    // scale 1 makes pixels equal points.
    ImageContext context(size, false, 1);
    context.fill(Rect({0, 0}, size), Color::lightGrey());
    Font font("HelveticaNeue", fontSize);
    Size textSize = context.measureText(text, font);
    // The origin is half the canvas less half the measured text: a 100 × 100 field with text
    // measuring 60 × 40 is drawn from (20, 30).
    context.drawText(text, {size.width / 2 - textSize.width / 2, size.height / 2 - textSize.height / 2}, font,
                     Color::whiteColor());
    // The image is taken before end(), since after end the context hands out only empty images.
    auto image = context.image();
    context.end();
    return image;
}

bool isWhite(Image::Pixel p) {
    // Only near-white, fully opaque pixels count, so the light grey field (216) and edge pixels
    // blended with it are left out.
    return p.red > 240 && p.green > 240 && p.blue > 240 && p.alpha == 255;
}

struct Box {
    // Sentinels: the first white pixel found replaces all four bounds. With count 0 they stay as
    // they are and mean nothing.
    int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1, count = 0;
};

Box whitePixels(const Image& image) {
    Box box;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            if (!isWhite(image.pixelAt(x, y)))
                continue;
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
            ++box.count;
        }
    }
    return box;
}

} // namespace

TEST(ImageContextTest, InitialsPictureIsWhiteLettersCentredOnLightGrey) {
    struct Case {
        Size size;
        double fontSize;
    };
    for (Case c : {Case{{100, 100}, 48}, Case{{32, 32}, 16}}) {
        SCOPED_TRACE(c.fontSize);
        auto image = initialsPicture("FL", c.size, c.fontSize);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->scale(), 1);
        EXPECT_EQ(image->pixelWidth(), c.size.width);
        EXPECT_EQ(image->pixelHeight(), c.size.height);

        EXPECT_EQ(image->pixelAt(0, 0), (Image::Pixel{216, 216, 216, 255}));
        EXPECT_EQ(image->pixelAt(image->pixelWidth() - 1, image->pixelHeight() - 1),
                  (Image::Pixel{216, 216, 216, 255}));

        Box box = whitePixels(*image);
        // Checked first, so the midpoints below are never taken from the sentinel bounds.
        ASSERT_GT(box.count, 10);
        // Capitals sit in the middle of their line box, as they do on the phone.
        double inkMidX = (box.minX + box.maxX) / 2.0, inkMidY = (box.minY + box.maxY) / 2.0;
        // The allowance is 6% of the side: 6 pixels in the 100 case, under 2 in the 32 case.
        EXPECT_NEAR(inkMidX, c.size.width / 2, c.size.width * 0.06);
        EXPECT_NEAR(inkMidY, c.size.height / 2, c.size.height * 0.06);
        // In the larger case this is 0.8 × 48 = 38.4 pixels of ink width, which one capital alone
        // would not span.
        EXPECT_GT(box.maxX - box.minX, c.fontSize * 0.8) << "two letters side by side";
    }
}

TEST(ImageContextTest, AnEmptyTextLeavesOnlyTheField) {
    auto image = initialsPicture("", {48, 48}, 16);
    ASSERT_TRUE(image);
    EXPECT_EQ(whitePixels(*image).count, 0);
    // (24, 24) is the centre of the 48-pixel field, where letters would have been drawn.
    EXPECT_EQ(image->pixelAt(24, 24), (Image::Pixel{216, 216, 216, 255}));
}

TEST(ImageContextTest, ScaleMultipliesPixelsNotPoints) {
    // true makes the canvas opaque, and at scale 2 a 10 × 5 point canvas is 20 × 10 pixels.
    ImageContext context({10, 5}, true, 2);
    context.fill({0, 0, 5, 5}, Color::rgb255(255, 0, 0));
    auto image = context.image();
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->pixelHeight(), 10);
    EXPECT_EQ(image->size(), (Size{10, 5}));
    // The 5 × 5 point fill covers pixels 0 to 9 on both axes, so (9, 9) is its last red pixel and
    // (10, 0) lies just right of it.
    EXPECT_EQ(image->pixelAt(9, 9), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(image->pixelAt(10, 0), (Image::Pixel{0, 0, 0, 255})) << "an opaque canvas starts black";
}

TEST(ImageContextTest, TransparentCanvasStartsClear) {
    ImageContext context({4, 4}, false, 1);
    EXPECT_EQ(context.image()->pixelAt(1, 1).alpha, 0);
}

TEST(ImageContextTest, ZeroOrInvalidSizeGivesAnEmptyImage) {
    // NAN and negative sides are refused as zero sides are, and the fill and text below must then
    // leave nothing drawn.
    for (Size size : {Size{0, 0}, Size{0, 40}, Size{40, 0}, Size{-5, 10}, Size{NAN, 3}}) {
        ImageContext context(size, false, 1);
        context.fill({0, 0, 10, 10}, Color::accent());
        context.drawText("FL", {0, 0}, Font(), Color::whiteColor());
        auto image = context.image();
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->isEmpty());
        EXPECT_TRUE(image->pngData().empty());
    }
}

TEST(ImageContextTest, DrawingAfterEndIsIgnored) {
    auto context = ImageContext::begin({8, 8}, false, 1);
    context->fill({0, 0, 8, 8}, Color::accent());
    auto before = context->image();
    context->end();
    EXPECT_TRUE(context->isEnded());
    context->fill({0, 0, 8, 8}, Color::black());
    // Once ended, image() returns an empty image rather than one showing the later black fill.
    EXPECT_TRUE(context->image()->isEmpty());
    EXPECT_EQ(before->pixelAt(3, 3), (Image::Pixel{128, 91, 160, 255}))
        << "a taken image outlives the canvas";
}

TEST(ImageContextTest, AnEmojiKeepsItsColoursWhateverTheTextColour) {
    // An emoji as the first character of a name: in white on light grey, as the initials pictures draw it.
    auto image = initialsPicture("\U0001F469\u200D\U0001F393", {100, 100}, 48);
    ASSERT_TRUE(image);
    int coloured = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            auto p = image->pixelAt(x, y);
            // A pixel counts as coloured when its largest and smallest channels differ by more
            // than 60. White, black and the grey field differ by 0, so only colours the emoji
            // brings itself are counted.
            coloured += std::max({p.red, p.green, p.blue}) - std::min({p.red, p.green, p.blue}) > 60 ? 1 : 0;
        }
    EXPECT_GT(coloured, 500);
}
