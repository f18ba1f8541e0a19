#include "graphics/ImageDecoder.h"

#include "foundation/Log.h"
#include "graphics/JpegDecoder.h"
#include "graphics/PngDecoder.h"

#include <cstring>
#include <string>

namespace graphics {

namespace {

bool isPng(const std::vector<std::uint8_t>& data) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return data.size() >= sizeof signature && std::memcmp(data.data(), signature, sizeof signature) == 0;
}

bool isJpeg(const std::vector<std::uint8_t>& data) {
    return data.size() >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

} // namespace

cairo_surface_t* ImageDecoder::decode(const std::vector<std::uint8_t>& data, const DecodeLimits& limits) {
    std::string failure;
    cairo_surface_t* surface = nullptr;
    if (isPng(data))
        surface = PngDecoder::decode(data, limits, failure);
    else if (isJpeg(data))
        surface = JpegDecoder::decode(data, limits, failure);
    else
        failure = std::to_string(data.size()) + " bytes are not PNG or JPEG data";
    if (!surface)
        foundation::Log::format("Image: %@.", failure);
    return surface;
}

} // namespace graphics
