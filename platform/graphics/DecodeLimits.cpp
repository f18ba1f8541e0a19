/*
 * Checks a picture's claimed size against the limits and picks the smaller size it is decoded at
 * to cover the fill box.
 */
#include "graphics/DecodeLimits.h"

#include <algorithm>
#include <cmath>

namespace graphics {

// The product is taken in 64 bits, so two sides that each pass cannot overflow int when
// multiplied.
bool DecodeLimits::allows(PixelSize source) const {
    return source.width <= maximumSide && source.height <= maximumSide &&
           static_cast<std::int64_t>(source.width) * source.height <= maximumPixels;
}

std::string DecodeLimits::refusalOf(PixelSize source, const std::string& why) {
    return "refused a picture of " + std::to_string(source.width) + " x " + std::to_string(source.height) +
           " pixels " + why;
}

PixelSize DecodeLimits::decodedSize(PixelSize source) const {
    // Without a box on both sides, or with a size that has no pixels, the picture keeps its own
    // size.
    if (fill.width <= 0 || fill.height <= 0 || source.width <= 0 || source.height <= 0)
        return source;
    // The larger ratio scales the picture just enough to cover the box; 1 or more means it is no
    // larger than the box.
    double factor = std::max(static_cast<double>(fill.width) / source.width,
                             static_cast<double>(fill.height) / source.height);
    if (factor >= 1)
        return source;
    // The side that decides the factor lands on the box exactly; the other covers it at least.
    auto scaled = [factor](int side, int box) {
        // For 4000 x 3000 into 400 x 400 the factor is 400/3000: width ceil(533.3) gives 534, and
        // height 3000 x factor, a hair above 400, still rounds to 400 thanks to the small
        // subtraction.
        int wanted = static_cast<int>(std::ceil(side * factor - 1e-9));
        return std::clamp(std::max(wanted, box), 1, side);
    };
    return {scaled(source.width, fill.width), scaled(source.height, fill.height)};
}

} // namespace graphics
