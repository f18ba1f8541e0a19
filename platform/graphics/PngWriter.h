#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace graphics {

// Encodes an ARGB32 image surface as PNG (8-bit RGBA, not premultiplied), favouring speed: the
// fastest deflate level over rows filtered against the row above. A screen of flat colours compresses
// nearly as well as at the default level, in a fraction of the time a screenshot would otherwise take.
class PngWriter {
public:
    // Empty when the surface is not an ARGB32 image or cannot be compressed.
    static std::vector<std::uint8_t> encode(cairo_surface_t* surface);

private:
    static void appendChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
                            std::size_t size);
    static void appendRow(const std::uint8_t* argb, int width, std::uint8_t* rgba);
};

} // namespace graphics
