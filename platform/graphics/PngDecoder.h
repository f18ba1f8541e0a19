#pragma once

#include "graphics/DecodeLimits.h"

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace graphics {

// Decodes PNG data with libpng into a premultiplied ARGB32 surface: any colour type and bit depth,
// interlaced or not, with transparency. The header is checked against the limits before any pixel is
// read, and the rows are averaged down to the size wanted as they arrive.
class PngDecoder {
public:
    // A new surface the caller owns; nullptr, with the reason in `failure`, when the data is no PNG
    // picture libpng reads within the limits.
    static cairo_surface_t* decode(const std::vector<std::uint8_t>& data, const DecodeLimits& limits,
                                   std::string& failure);
};

} // namespace graphics
