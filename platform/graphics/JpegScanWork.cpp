/*
 * Estimates from libjpeg's headers what decoding a JPEG will cost, before the data those headers
 * announce is read. One function gives the work of the scan just announced. The other gives the
 * coefficient memory the decoder keeps when the picture comes in several scans.
 */
#include "graphics/JpegScanWork.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace graphics {

namespace {

// A multiple of zero or less leaves the value as it is. Otherwise it rounds up: 13 blocks with a
// sampling factor of 2 gives (13 + 1) / 2 * 2 = 14.
std::int64_t roundedUp(std::int64_t value, std::int64_t multiple) {
    return multiple > 0 ? (value + multiple - 1) / multiple * multiple : value;
}

} // namespace

std::int64_t JpegScanWork::ofCurrentScan(const jpeg_decompress_struct& info) {
    // A DC scan has Ss = Se = 0, so its band is 1. A full AC scan (1 to 63) has a band of 63, so a
    // component of 100 x 80 blocks costs 8000 x (63 + 12) = 600000.
    std::int64_t band = info.Se - info.Ss + 1;
    std::int64_t work = 0;
    for (int i = 0; i < info.comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i) {
        const jpeg_component_info* component = info.cur_comp_info[i];
        if (component)
            work += std::int64_t{component->width_in_blocks} * component->height_in_blocks *
                    (band + BlockOverhead);
    }
    return work;
}

std::size_t JpegScanWork::coefficientBytes(const jpeg_decompress_struct& info) {
    // A sequential picture whose first scan holds fewer components than the picture also keeps
    // every coefficient until its last scan.
    bool severalScans = info.progressive_mode || info.comps_in_scan < info.num_components;
    if (!severalScans)
        return 0;
    // As libjpeg allocates them: each component's blocks, padded to whole units of its sampling factors.
    std::int64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        blocks += roundedUp(component.width_in_blocks, component.h_samp_factor) *
                  roundedUp(component.height_in_blocks, component.v_samp_factor);
    }
    return static_cast<std::size_t>(blocks) * sizeof(JBLOCK);
}

} // namespace graphics
