#include "graphics/StreamSafeText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace graphics {

namespace {

// The length in bytes of the character at offset (ill-formed bytes count one by one) and whether it is a
// combining mark.
struct Character {
    std::size_t length;
    bool isMark;
};

Character characterAt(std::string_view text, std::size_t offset) {
    auto byte = static_cast<std::uint8_t>(text[offset]);
    if (byte < 0x80)
        return {1, false};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data() + offset);
    auto window = static_cast<std::int32_t>(std::min<std::size_t>(text.size() - offset, 4));
    std::int32_t next = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, next, window, c);
    return {static_cast<std::size_t>(next), c >= 0 && u_getCombiningClass(c) != 0};
}

} // namespace

StreamSafeText::StreamSafeText(std::string_view original) : m_original(original) {
    std::size_t marks = 0;
    std::size_t kept = 0; // m_original[0, kept) has been copied or needs no copy
    for (std::size_t offset = 0; offset < original.size();) {
        Character character = characterAt(original, offset);
        marks = character.isMark ? marks + 1 : 0;
        if (marks > MaximumCombiningMarks) {
            if (!m_omissions.empty() && m_omissions.back().start + m_omissions.back().length == offset) {
                m_omissions.back().length += character.length;
            } else {
                m_shortened.append(original.substr(kept, offset - kept));
                m_omissions.push_back({offset, character.length});
            }
            kept = offset + character.length;
        }
        offset += character.length;
    }
    if (!m_omissions.empty())
        m_shortened.append(original.substr(kept));
}

std::size_t StreamSafeText::offsetOf(std::size_t originalOffset) const {
    std::size_t offset = std::min(originalOffset, m_original.size());
    std::size_t leftOut = 0;
    for (const Omission& omission : m_omissions) {
        if (offset <= omission.start)
            break;
        if (offset < omission.start + omission.length)
            return omission.start - leftOut;
        leftOut += omission.length;
    }
    return offset - leftOut;
}

} // namespace graphics
