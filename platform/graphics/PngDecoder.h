#pragma once

#include "graphics/DecodeLimits.h"

#include <cairo.h>

#include <string>

namespace graphics {

class PictureInput;

// Decodes PNG data with libpng into a premultiplied ARGB32 surface: any colour type and bit depth,
// interlaced or not, with transparency. The header is checked against the limits (sides, pixels, and
// the bytes the rows inflate to) before any pixel is read, and the rows are averaged down to the size
// wanted as they arrive.
class PngDecoder {
public:
    // A new surface the caller owns; nullptr, with the reason in `failure`, when the data is no PNG
    // picture libpng reads within the limits.
    static cairo_surface_t* decode(PictureInput& input, const DecodeLimits& limits, std::string& failure);
};

} // namespace graphics
