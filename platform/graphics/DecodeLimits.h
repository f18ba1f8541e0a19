#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace graphics {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// What one decode may cost, and the size the picture is wanted at.
struct DecodeLimits {
    // A header that claims more is refused before anything is allocated for the pixels.
    int maximumSide = 0;
    std::int64_t maximumPixels = 0;
    // When both are above 0, the picture is decoded at no more pixels than it takes to cover a box this
    // large with its proportions kept, as an aspect-filled or stretched view shows it.
    PixelSize fill;
    // What the JPEG decoder may hold at once (a progressive picture keeps all its coefficients); 0 for
    // no bound. A picture whose header shows that it needs more is refused before any scan is decoded.
    std::size_t maximumDecoderMemory = 0;
    // The decoding work, which the sides alone do not bound; 0 for no bound. For a PNG, the bytes of its
    // rows as they inflate (width x height x channels x bit depth) or as they are widened to 8-bit RGBA,
    // whichever is more, from its header. For a JPEG, the work of its scans (see JpegScanWork), added up
    // as each scan's header arrives, so that a picture is refused before the scan that would pass the
    // bound is decoded.
    std::int64_t maximumRowBytes = 0;
    std::int64_t maximumScanWork = 0;

    // Whether a picture of that many pixels may be decoded at all.
    bool allows(PixelSize source) const;
    // Why a picture of that size is not decoded, for the log.
    static std::string refusalOf(PixelSize source, const std::string& why = "(too large)");
    // The size a picture of `source` pixels is decoded at: never larger than the picture.
    PixelSize decodedSize(PixelSize source) const;
};

} // namespace graphics
