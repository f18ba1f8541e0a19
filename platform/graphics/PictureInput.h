#pragma once

#include "graphics/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

// A picture's data as the decoders read it: either all in memory already, or pulled from a ByteSource a
// chunk at a time, so that no more than one chunk of it is held at once and a picture refused by its
// header costs no more than its first chunk.
class PictureInput {
public:
    static constexpr std::size_t ChunkSize = 64 * 1024;

    explicit PictureInput(std::span<const std::uint8_t> data);
    explicit PictureInput(ByteSource& source);
    PictureInput(const PictureInput&) = delete;
    PictureInput& operator=(const PictureInput&) = delete;

    // The next `count` bytes (at most ChunkSize), left in place; fewer when the data ends first.
    std::span<const std::uint8_t> peek(std::size_t count);
    // Copies the next bytes into `into`; fewer than `count` only where the data ends.
    std::size_t read(std::uint8_t* into, std::size_t count);
    // Every byte at hand, reading another chunk when none is, and consumed; empty where the data ends.
    // Valid until the next call.
    std::span<const std::uint8_t> takeAvailable();

private:
    // Reads once more from the source behind what is at hand; false when nothing came.
    bool fill();

    ByteSource* m_source = nullptr;
    std::vector<std::uint8_t> m_buffer;
    // The bytes at hand and not yet consumed: in the caller's data, or in the buffer.
    std::span<const std::uint8_t> m_available;
};

} // namespace graphics
