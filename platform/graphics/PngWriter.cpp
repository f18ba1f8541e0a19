#include "graphics/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace graphics {

namespace {

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

constexpr std::uint8_t FilterUp = 2;

} // namespace

void PngWriter::appendChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
                            std::size_t size) {
    appendBigEndian(out, static_cast<std::uint32_t>(size));
    auto start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0)
        out.insert(out.end(), data, data + size);
    auto crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// Cairo keeps pixels premultiplied in native-endian 32-bit words; PNG wants straight R, G, B, A bytes.
void PngWriter::appendRow(const std::uint8_t* argb, int width, std::uint8_t* rgba) {
    for (int x = 0; x < width; ++x, argb += 4, rgba += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, argb, sizeof pixel);
        std::uint32_t alpha = pixel >> 24;
        std::uint32_t red = (pixel >> 16) & 0xff;
        std::uint32_t green = (pixel >> 8) & 0xff;
        std::uint32_t blue = pixel & 0xff;
        if (alpha != 0 && alpha != 255) {
            red = (red * 255 + alpha / 2) / alpha;
            green = (green * 255 + alpha / 2) / alpha;
            blue = (blue * 255 + alpha / 2) / alpha;
        } else if (alpha == 0) {
            red = green = blue = 0;
        }
        rgba[0] = static_cast<std::uint8_t>(red > 255 ? 255 : red);
        rgba[1] = static_cast<std::uint8_t>(green > 255 ? 255 : green);
        rgba[2] = static_cast<std::uint8_t>(blue > 255 ? 255 : blue);
        rgba[3] = static_cast<std::uint8_t>(alpha);
    }
}

std::vector<std::uint8_t> PngWriter::encode(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return {};
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* pixels = cairo_image_surface_get_data(surface);
    if (width <= 0 || height <= 0 || !pixels)
        return {};

    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> previous(rowBytes, 0);
    std::vector<std::uint8_t> current(rowBytes);
    std::vector<std::uint8_t> filtered(rowBytes + 1);
    // Grown as the stream needs: a buffer of the worst case would be as large as the raw pixels, and
    // filling fresh pages costs more than compressing a screen.
    std::vector<std::uint8_t> compressed;
    std::size_t compressedSize = 0;
    bool failed = false;
    for (int y = 0; y < height && !failed; ++y) {
        appendRow(pixels + static_cast<std::ptrdiff_t>(y) * stride, width, current.data());
        filtered[0] = FilterUp;
        for (std::size_t i = 0; i < rowBytes; ++i)
            filtered[i + 1] = static_cast<std::uint8_t>(current[i] - previous[i]);
        current.swap(previous);
        stream.next_in = filtered.data();
        stream.avail_in = static_cast<uInt>(filtered.size());
        bool last = y + 1 == height;
        for (;;) {
            if (compressed.size() - compressedSize < 1024)
                compressed.resize(std::max<std::size_t>(64 * 1024, compressed.size() * 2));
            stream.next_out = compressed.data() + compressedSize;
            stream.avail_out = static_cast<uInt>(compressed.size() - compressedSize);
            int result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressedSize = compressed.size() - stream.avail_out;
            if (result == Z_STREAM_ERROR) {
                failed = true;
                break;
            }
            bool done = last ? result == Z_STREAM_END : stream.avail_in == 0;
            if (done)
                break;
        }
    }
    deflateEnd(&stream);
    if (failed)
        return {};

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.reserve(compressedSize + 64);
    std::vector<std::uint8_t> header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits per sample, RGBA, deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(out, "IHDR", header.data(), header.size());
    appendChunk(out, "IDAT", compressed.data(), compressedSize);
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace graphics
