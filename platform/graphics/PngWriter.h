#pragma once

#include <cairo.h>

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace graphics {

// Encodes an ARGB32 image surface as PNG (8-bit RGBA, not premultiplied), favouring speed: rows are
// filtered against the row above and deflated at the fastest level, a large image in bands on several
// threads at once.
// A screen of flat colours compresses nearly as well as at the default level, in a fraction of the
// time a screenshot would otherwise take.
class PngWriter {
public:
    // Empty when the surface is not an ARGB32 image or cannot be compressed.
    static std::vector<std::uint8_t> encode(cairo_surface_t* surface);

private:
    struct Pixels {
        const std::uint8_t* data = nullptr;
        int width = 0;
        int height = 0;
        int stride = 0;
    };
    // A band of rows deflated on its own, ending on a byte boundary so that the bands join into one
    // stream; with the checksum of its filtered rows for the stream's own.
    struct Band {
        std::vector<std::uint8_t> compressed;
        uLong checksum = 0;
        std::size_t rawSize = 0;
        bool failed = false;
    };

    static void convertRow(const Pixels& pixels, int row, std::uint8_t* out);
    static Band compressBand(const Pixels& pixels, int firstRow, int endRow, bool last);
    static void appendChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
                            std::size_t size);
};

} // namespace graphics
