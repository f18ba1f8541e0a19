#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures in the forms other phones may send, written with libpng and libjpeg. Each shows the same
// pattern: a warm left half and a cool right half, the lower half half-transparent where the form has
// transparency, so a decoder that swaps channels, flips rows or drops alpha shows it.
class TestPictures {
public:
    using Data = std::vector<std::uint8_t>;

    enum class Png { Rgba, Rgb, Grey, GreyAlpha, Palette, PaletteWithTransparency, Rgba16Bit, Interlaced };
    enum class Jpeg { Baseline, Progressive, Grey, Cmyk };
    enum class JpegCoding { Huffman, Arithmetic };

    static constexpr std::uint8_t Warm[3] = {230, 40, 20};
    static constexpr std::uint8_t Cool[3] = {20, 40, 230};
    static constexpr std::uint8_t WarmGrey = 200;
    static constexpr std::uint8_t CoolGrey = 50;
    static constexpr std::uint8_t LowerAlpha = 128;

    static Data png(Png form, int width, int height);
    static Data jpeg(Jpeg form, int width, int height);
    // A grey progressive JPEG sent in this many scans (at most 694): a DC scan, then single
    // coefficients refined one bit at a time.
    static Data jpegInScans(int width, int height, int scans);
    // One flat colour at libpng's best compression: a very large picture in very few bytes.
    static Data flatPng(int width, int height);
    // A one-bit grey picture of a flat colour: claims many pixels in a few kilobytes, written fast.
    static Data flatOneBitPng(int width, int height);
    // A grey progressive JPEG whose last scan is sent again and again, `scans` scans in all (any number
    // from 2): every scan makes a decoder pass over the whole picture's coefficients.
    static Data jpegRepeatingLastScan(int side, int scans);
    // A grey progressive JPEG whose every scan after the first two refines all 63 AC coefficients of the
    // whole picture, `scans` scans in all (any number from 3): a few tens of kilobytes that make a decoder
    // pass over every coefficient for each scan.
    static Data jpegRefiningFullBand(int side, int scans, JpegCoding coding);
    // A camera photo's form: a baseline colour JPEG with soft gradients and grain, chroma halved.
    static Data photoLikeJpeg(int width, int height);
    // RGBA of soft gradients whose `grainBits` low bits of every sample are noise, each row's grain sent
    // `rowsAlike` times: 8 grain bits at depth 8 do not compress at all; one grain bit at depth 16 in
    // rows two alike, about 13 to 1.
    static Data grainyPng(int width, int height, int bitDepth, int grainBits, int rowsAlike = 1);
    // The PNG again with private ancillary chunks, which decoders skip, before its pixel data: this many
    // bytes in all.
    static Data paddedPng(const Data& png, std::size_t totalBytes);
    // A picture as the application stores one: 750 pixels a side in the application's own PNG encoding,
    // with a photo's soft gradients and grain, which PNG compresses little.
    static Data photoLikePng();
    // A PNG signature and a header chunk (with its checksum) claiming these dimensions, and nothing more;
    // 8-bit RGBA unless said otherwise (colour type as PNG numbers it: 0 grey, 2 RGB, 6 RGBA).
    static Data pngHeaderClaiming(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth = 8,
                                  std::uint8_t colourType = 6);
};
