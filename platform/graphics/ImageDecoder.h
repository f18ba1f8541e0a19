#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace graphics {

// Turns PNG and JPEG data into a Cairo image surface with stb_image. Checks the dimensions in the
// header before decoding, so an oversized picture is refused without allocating its pixels.
class ImageDecoder {
public:
    // A new ARGB32 surface the caller owns; nullptr (and one log line with the reason) when the data
    // is not a picture we read or is too large.
    static cairo_surface_t* decode(const std::vector<std::uint8_t>& data);
};

} // namespace graphics
