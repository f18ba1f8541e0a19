#pragma once

#include <cstddef>
#include <cstdint>

struct jpeg_decompress_struct;

namespace graphics {

// What decoding a JPEG costs, read from its headers before the data they announce. Every scan makes a
// pass over the blocks of its components, reading the coefficients of its band; a picture sent in
// several scans (progressive, or one component at a time) keeps all its coefficients until the last.
class JpegScanWork {
public:
    // What each block of a scan costs beside its band, in coefficients' worth: a scan of the DC alone
    // still visits every block.
    static constexpr std::int64_t BlockOverhead = 12;

    // The work of the scan whose header libjpeg has just read: blocks x (band + BlockOverhead).
    static std::int64_t ofCurrentScan(const jpeg_decompress_struct& info);
    // The bytes of coefficients the decoder keeps for the whole picture; 0 for a picture in a single
    // scan, which is decoded a row of blocks at a time.
    static std::size_t coefficientBytes(const jpeg_decompress_struct& info);
};

} // namespace graphics
