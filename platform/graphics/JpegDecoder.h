#pragma once

#include "graphics/DecodeLimits.h"

#include <cairo.h>

#include <string>

namespace graphics {

class PictureInput;

// Decodes JPEG data with libjpeg-turbo into an opaque ARGB32 surface: baseline or progressive, grey,
// colour or CMYK. The header is checked against the limits before any pixel is decoded; a large picture
// is scaled down by the decoder itself (by 1/2, 1/4 or 1/8) and its rows averaged down to the size
// wanted. A picture of more scans than any encoder writes, or whose scans would take more work or hold
// more coefficients than the limits allow, is refused as its headers arrive.
class JpegDecoder {
public:
    static constexpr int MaximumScans = 256;

    // A new surface the caller owns; nullptr, with the reason in `failure`, when the data is no JPEG
    // picture libjpeg reads within the limits.
    static cairo_surface_t* decode(PictureInput& input, const DecodeLimits& limits, std::string& failure);
};

} // namespace graphics
