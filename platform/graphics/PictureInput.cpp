/*
 * Serves a picture's bytes either from a caller's span, which has no source and so never fills, or
 * from a ByteSource through a buffer of one chunk.
 */
#include "graphics/PictureInput.h"

#include <algorithm>
#include <cstring>

namespace graphics {

PictureInput::PictureInput(std::span<const std::uint8_t> data) : m_available(data) {}

PictureInput::PictureInput(ByteSource& source) : m_source(&source), m_buffer(ChunkSize) {}

bool PictureInput::fill() {
    if (!m_source)
        return false;
    // What is at hand moves to the front of the buffer, and the source fills the rest.
    std::size_t kept = m_available.size();
    // When the bytes at hand already start the buffer, there is nothing to move.
    if (kept > 0 && m_available.data() != m_buffer.data())
        std::memmove(m_buffer.data(), m_available.data(), kept);
    std::size_t arrived = m_source->read(m_buffer.data() + kept, m_buffer.size() - kept);
    // Even if the source reports more than it was given room for, the span never runs past the
    // buffer.
    arrived = std::min(arrived, m_buffer.size() - kept);
    m_available = std::span<const std::uint8_t>(m_buffer.data(), kept + arrived);
    return arrived > 0;
}

std::span<const std::uint8_t> PictureInput::peek(std::size_t count) {
    // The buffer holds one chunk, so a peek can never see further than that.
    count = std::min(count, ChunkSize);
    // Filling repeats until enough bytes are at hand or the source gives nothing more.
    while (m_available.size() < count && fill()) {
    }
    return m_available.first(std::min(count, m_available.size()));
}

std::size_t PictureInput::read(std::uint8_t* into, std::size_t count) {
    std::size_t copied = 0;
    while (copied < count) {
        // The copy ends short only when nothing is at hand and the source gives nothing more.
        if (m_available.empty() && !fill())
            break;
        std::size_t part = std::min(count - copied, m_available.size());
        std::memcpy(into + copied, m_available.data(), part);
        m_available = m_available.subspan(part);
        copied += part;
    }
    return copied;
}

std::span<const std::uint8_t> PictureInput::takeAvailable() {
    if (m_available.empty())
        fill();
    auto taken = m_available;
    // Everything returned counts as consumed, so the next fill may overwrite the buffer behind the
    // returned span.
    m_available = {};
    return taken;
}

} // namespace graphics
