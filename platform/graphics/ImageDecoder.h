#pragma once

#include "graphics/DecodeLimits.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace graphics {

class PictureInput;

// Turns PNG and JPEG data into a Cairo image surface, within limits: the dimensions and the work in the
// headers are checked before the data they announce is decoded, and the picture is decoded no larger
// than it is wanted.
class ImageDecoder {
public:
    // A new ARGB32 surface the caller owns; nullptr (and one log line with the reason) when the data
    // is not a picture we read or is beyond the limits. The input is read only as far as the decoder
    // needs it.
    static cairo_surface_t* decode(PictureInput& input, const DecodeLimits& limits);
    static cairo_surface_t* decode(const std::vector<std::uint8_t>& data, const DecodeLimits& limits);
};

} // namespace graphics
