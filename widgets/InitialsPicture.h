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
    // fontSize points centred on it by its measured size.
    static std::shared_ptr<graphics::Image> draw(const std::string& initials, graphics::Size size,
                                                 double fontSize);
};
