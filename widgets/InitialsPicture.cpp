/*
 * Builds a student's initials and draws them as a picture. draw asks sizeInsideCircle for a font
 * size, then measures the text at that size so it can centre it on a light grey canvas.
 * sizeInsideCircle measures at the requested size and scales down only when the ink would reach
 * past the circle.
 */
#include "widgets/InitialsPicture.h"

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/ImageContext.h"
#include "graphics/TextLayout.h"

#include <algorithm>
#include <cmath>

std::string InitialsPicture::initialsOf(const std::string& firstName, const std::string& lastName) {
    return foundation::format("%@%@", foundation::Text::firstCharacter(firstName),
                              foundation::Text::firstCharacter(lastName));
}

std::shared_ptr<graphics::Image> InitialsPicture::draw(const std::string& initials, graphics::Size size,
                                                       double fontSize) {
    // One pixel per point and not opaque, as the header states.
    graphics::ImageContext context(size, false, 1);
    context.fill({0, 0, size.width, size.height}, graphics::Color::lightGrey());
    graphics::Font font("HelveticaNeue", sizeInsideCircle(initials, size, fontSize));
    auto text = context.measureText(initials, font);
    context.drawText(initials, {size.width / 2 - text.width / 2, size.height / 2 - text.height / 2}, font,
                     graphics::Color::whiteColor());
    auto image = context.image();
    // The image is taken before the context ends.
    context.end();
    return image;
}

double InitialsPicture::sizeInsideCircle(const std::string& initials, graphics::Size size, double fontSize) {
    graphics::Font font("HelveticaNeue", fontSize);
    graphics::Size text = graphics::TextLayout::measure(initials, font);
    graphics::Rect ink = graphics::TextLayout::inkBounds(initials, font);
    // Text with no ink, such as an empty string, has nothing to fit, so it keeps the requested
    // size.
    if (ink.isEmpty())
        return fontSize;
    // The ink's farthest corner from the picture's centre, the text centred by its measured size.
    double across = std::max(std::abs(ink.minX() - text.width / 2), std::abs(ink.maxX() - text.width / 2));
    double down = std::max(std::abs(ink.minY() - text.height / 2), std::abs(ink.maxY() - text.height / 2));
    double reach = std::hypot(across, down);
    // A 40 by 40 picture gives a radius of 20 + 0.5 = 20.5.
    double radius = std::min(size.width, size.height) / 2 + kUnseenOverhang;
    // Everything scales with the font size, the centring included.
    return reach > radius ? fontSize * radius / reach : fontSize;
}
