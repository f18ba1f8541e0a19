#include "graphics/ImageDecoder.h"

#include "foundation/Log.h"
#include "graphics/Image.h"

#include <stb_image.h>

#include <climits>
#include <cstring>
#include <memory>

namespace graphics {

namespace {

struct StbDeleter {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

bool isPngOrJpeg(const std::vector<std::uint8_t>& data) {
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data.size() >= sizeof png && std::memcmp(data.data(), png, sizeof png) == 0)
        return true;
    return data.size() >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

// stb_image gives straight RGBA bytes; Cairo wants premultiplied native-endian ARGB words.
void copyPremultiplied(const stbi_uc* rgba, int width, int height, cairo_surface_t* surface) {
    unsigned char* base = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
        const stbi_uc* in = rgba + static_cast<std::ptrdiff_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, in += 4) {
            std::uint32_t a = in[3];
            auto premultiply = [a](std::uint32_t c) {
                return (c * a + 127) / 255;
            };
            row[x] = (a << 24) | (premultiply(in[0]) << 16) | (premultiply(in[1]) << 8) | premultiply(in[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace

cairo_surface_t* ImageDecoder::decode(const std::vector<std::uint8_t>& data) {
    if (data.empty() || data.size() > static_cast<std::size_t>(INT_MAX) || !isPngOrJpeg(data)) {
        foundation::Log::format("Image: %lu bytes are not PNG or JPEG data.", data.size());
        return nullptr;
    }
    int length = static_cast<int>(data.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data.data(), length, &width, &height, &channels)) {
        foundation::Log::format("Image: cannot read the picture header (%@).", stbi_failure_reason());
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > Image::kMaximumSide || height > Image::kMaximumSide ||
        static_cast<std::int64_t>(width) * height > Image::kMaximumPixels) {
        foundation::Log::format("Image: refused a picture of %d x %d pixels (too large).", width, height);
        return nullptr;
    }
    std::unique_ptr<stbi_uc, StbDeleter> rgba(
        stbi_load_from_memory(data.data(), length, &width, &height, &channels, 4));
    if (!rgba) {
        foundation::Log::format("Image: cannot decode the picture (%@).", stbi_failure_reason());
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        foundation::Log::write("Image: no memory for the picture.");
        return nullptr;
    }
    cairo_surface_flush(surface);
    copyPremultiplied(rgba.get(), width, height, surface);
    return surface;
}

} // namespace graphics
