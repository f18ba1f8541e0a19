/*
 * Tests InitialsPicture with an emoji sequence followed by a letter, and with the emoji sequence
 * alone, each drawn at a profile size and at a chat size. No drawn pixel may reach past the
 * inscribed circle, and enough pixels must be strongly coloured. sizeInsideCircle must return the
 * requested font size for several letter pairs and for the empty string. The helpers scan every
 * pixel, treating a pixel as drawn when any channel is more than 16 from 216, and as coloured when
 * its channels spread by more than 60.
 */
#include "widgets/InitialsPicture.h"

#include "graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using graphics::Image;

namespace {

// Drawn on, beyond a trace of smoothing.
bool isDrawn(Image::Pixel p) {
    return std::max({std::abs(p.red - 216), std::abs(p.green - 216), std::abs(p.blue - 216)}) > 16;
}

bool isColoured(Image::Pixel p) {
    return std::max({p.red, p.green, p.blue}) - std::min({p.red, p.green, p.blue}) > 60;
}

// How far the farthest corner of a drawn pixel reaches past the circle the views clip the picture to
// (negative when every one stays inside), in pixels.
double overhang(const Image& image) {
    // Each drawn pixel is measured at its corner farthest from the centre, which is its centre
    // offset plus half a pixel on each axis. For example, in a 32-pixel image, pixel 31 has its
    // centre at 31.5, 15.5 from the middle, so its corner lies 16 out, exactly on the radius.
    double radius = std::min(image.pixelWidth(), image.pixelHeight()) / 2.0;
    double worst = -radius;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            if (isDrawn(image.pixelAt(x, y)))
                worst = std::max(worst, std::hypot(std::abs(x + 0.5 - image.pixelWidth() / 2.0) + 0.5,
                                                   std::abs(y + 0.5 - image.pixelHeight() / 2.0) + 0.5) -
                                            radius);
    return worst;
}

int colouredPixels(const Image& image) {
    int count = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            count += isColoured(image.pixelAt(x, y)) ? 1 : 0;
    return count;
}

} // namespace

TEST(InitialsPictureTest, AnEmojiAndALetterStayInsideTheCircleInColour) {
    struct Case {
        const char* where;
        graphics::Size size;
        double fontSize;
    };
    // The expected initials keep the whole joined emoji sequence from the first name and take N
    // from "Ngata".
    const std::string initials = InitialsPicture::initialsOf("\U0001F469\u200D\U0001F393 Zo\u00EB", "Ngata");
    ASSERT_EQ(initials, "\U0001F469\u200D\U0001F393N");
    for (Case c : {Case{"profile screen", {100, 100}, 48}, Case{"chat bubble", {32, 32}, 16}}) {
        SCOPED_TRACE(c.where);
        for (const std::string& text : {initials, std::string("\U0001F469\u200D\U0001F393")}) {
            auto picture = InitialsPicture::draw(text, c.size, c.fontSize);
            ASSERT_TRUE(picture);
            EXPECT_LE(overhang(*picture), 0) << "nothing drawn past the circle";
            // The threshold is width times height over 20: 500 for the profile case and 51.2 for
            // the chat bubble.
            EXPECT_GT(colouredPixels(*picture), c.size.width * c.size.height / 20) << "the emoji in colour";
        }
    }
}

TEST(InitialsPictureTest, LettersKeepTheirSize) {
    // Each set of letters, and the empty string, must come back at exactly the requested font
    // size.
    for (const char* initials : {"FL", "BO", "WW", "MW", "jQ", ""}) {
        SCOPED_TRACE(initials);
        EXPECT_EQ(InitialsPicture::sizeInsideCircle(initials, {100, 100}, 48), 48);
        EXPECT_EQ(InitialsPicture::sizeInsideCircle(initials, {32, 32}, 16), 16);
    }
}
