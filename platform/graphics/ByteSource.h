#pragma once

#include <cstddef>
#include <cstdint>

namespace graphics {

// Where a picture's data comes from, a piece at a time, so that a decoder never needs it whole: a lower
// layer's file read in chunks, say. Whoever owns the data implements it; the decoders only pull.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Copies up to `capacity` of the next bytes into `into` and says how many; 0 once the data has ended,
    // or cannot be read any further (the owner knows why). Must not throw: decoders call it from inside
    // C libraries.
    virtual std::size_t read(std::uint8_t* into, std::size_t capacity) = 0;
};

} // namespace graphics
