/*
 * Picks a decoder by the data's leading signature bytes: PNG is tested first, then JPEG. The
 * chosen decoder gets the same input and limits and reports a failure reason. Every failure,
 * including data of neither kind, produces one log line and a nullptr.
 */
#include "graphics/ImageDecoder.h"

#include "foundation/Log.h"
#include "graphics/JpegDecoder.h"
#include "graphics/PictureInput.h"
#include "graphics/PngDecoder.h"

#include <cstring>
#include <string>

namespace graphics {

namespace {

bool isPng(PictureInput& input) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Input shorter than the eight signature bytes is simply not PNG.
    auto start = input.peek(sizeof signature);
    return start.size() == sizeof signature && std::memcmp(start.data(), signature, sizeof signature) == 0;
}

bool isJpeg(PictureInput& input) {
    auto start = input.peek(3);
    // A JPEG starts with the start-of-image marker FF D8 followed by the FF of the next marker.
    return start.size() == 3 && start[0] == 0xff && start[1] == 0xd8 && start[2] == 0xff;
}

} // namespace

cairo_surface_t* ImageDecoder::decode(PictureInput& input, const DecodeLimits& limits) {
    std::string failure;
    cairo_surface_t* surface = nullptr;
    if (isPng(input))
        surface = PngDecoder::decode(input, limits, failure);
    else if (isJpeg(input))
        surface = JpegDecoder::decode(input, limits, failure);
    else
        failure = "the data is not PNG or JPEG";
    // The failure text comes from the chosen decoder, or from the line above when neither
    // signature matched.
    if (!surface)
        foundation::Log::format("Image: %@.", failure);
    return surface;
}

cairo_surface_t* ImageDecoder::decode(const std::vector<std::uint8_t>& data, const DecodeLimits& limits) {
    PictureInput input(data);
    return decode(input, limits);
}

} // namespace graphics
