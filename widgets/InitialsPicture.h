#pragma once

#include "graphics/Geometry.h"
#include "graphics/Image.h"

#include <memory>
#include <string>

// The picture that stands in for a student's photo: their initials in white "HelveticaNeue" on light
// grey, drawn at scale 1 and centred.
class InitialsPicture {
public:
    // The first whole character of the first name followed by that of the last name, as stored (no
    // change of case); a missing or empty part adds nothing. An emoji or a letter with its marks is
    // never cut in two.
    static std::string initialsOf(const std::string& firstName, const std::string& lastName);

    // A canvas of that size (one pixel per point, not opaque) filled light grey, with the text at
    // sizeInsideCircle() points centred on it by its measured size.
    static std::shared_ptr<graphics::Image> draw(const std::string& initials, graphics::Size size,
                                                 double fontSize);

    // The size the text is drawn at: fontSize, or less when the text would reach past the circle the
    // picture is shown in (an emoji is wider than a letter, and an emoji and a letter side by side are
    // wider than the circle), so that all of it stays inside.
    static double sizeInsideCircle(const std::string& initials, graphics::Size size, double fontSize);

private:
    // Ink that reaches less than half a pixel past the circle does not show: two wide capitals keep
    // their size.
    static constexpr double kUnseenOverhang = 0.5;
};
