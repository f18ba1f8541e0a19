// Another phone's picture, as the screens decode it for a 52-point view on a screen of scale 2.
#include "foundation/Log.h"
#include "graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Nearly every input is refused with a log line; printing them all would slow the run down.
    static const bool quiet = (foundation::Log::setEchoToStandardError(false), true);
    (void)quiet;
    std::vector<std::uint8_t> picture(data, data + size);
    if (auto image = graphics::Image::decodeToFill(picture, {52, 52}, 2))
        image->pixelAt(0, 0);
    return 0;
}
