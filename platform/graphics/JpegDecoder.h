#pragma once

#include "graphics/DecodeLimits.h"

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace graphics {

// Decodes JPEG data with libjpeg-turbo into an opaque ARGB32 surface: baseline or progressive, grey,
// colour or CMYK. The header is checked against the limits before any pixel is decoded; a large picture
// is scaled down by the decoder itself (by 1/2, 1/4 or 1/8) and its rows averaged down to the size
// wanted. A progressive picture of more scans than any encoder writes is refused.
class JpegDecoder {
public:
    static constexpr int MaximumScans = 256;

    // A new surface the caller owns; nullptr, with the reason in `failure`, when the data is no JPEG
    // picture libjpeg reads within the limits.
    static cairo_surface_t* decode(const std::vector<std::uint8_t>& data, const DecodeLimits& limits,
                                   std::string& failure);
};

} // namespace graphics
