// Another phone's picture, as the screens decode it for a 52-point view on a screen of scale 2: read the
// way a stored file arrives, a piece at a time, so that the decoders' reads straddle the pieces.
#include "foundation/Log.h"
#include "graphics/ByteSource.h"
#include "graphics/Image.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The input in pieces of 1 to 251 bytes, as its length says (so that the seeds stay pictures).
class PieceSource final : public graphics::ByteSource {
public:
    PieceSource(const std::uint8_t* data, std::size_t size, std::size_t piece)
        : m_data(data), m_size(size), m_piece(piece) {}
    std::size_t read(std::uint8_t* into, std::size_t capacity) override {
        std::size_t count = std::min({capacity, m_piece, m_size - m_offset});
        if (count > 0)
            std::memcpy(into, m_data + m_offset, count);
        m_offset += count;
        return count;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_piece;
    std::size_t m_offset = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Nearly every input is refused with a log line; printing them all would slow the run down.
    static const bool quiet = (foundation::Log::setEchoToStandardError(false), true);
    (void)quiet;
    PieceSource source(data, size, 1 + size % 251);
    if (auto image = graphics::Image::decodeToFill(source, {52, 52}, 2))
        image->pixelAt(0, 0);
    return 0;
}
