#include "widgets/InitialsPicture.h"

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/ImageContext.h"

std::string InitialsPicture::initialsOf(const std::string& firstName, const std::string& lastName) {
    return foundation::format("%@%@", foundation::Text::firstCharacter(firstName),
                              foundation::Text::firstCharacter(lastName));
}

std::shared_ptr<graphics::Image> InitialsPicture::draw(const std::string& initials, graphics::Size size,
                                                       double fontSize) {
    graphics::ImageContext context(size, false, 1);
    context.fill({0, 0, size.width, size.height}, graphics::Color::lightGrey());
    graphics::Font font("HelveticaNeue", fontSize);
    auto text = context.measureText(initials, font);
    context.drawText(initials, {size.width / 2 - text.width / 2, size.height / 2 - text.height / 2}, font,
                     graphics::Color::whiteColor());
    auto image = context.image();
    context.end();
    return image;
}
