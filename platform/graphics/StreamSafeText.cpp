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

// The runs of marks past the bound, to be left out.
std::vector<EditedText::Edit> marksPastTheBound(std::string_view original) {
    std::vector<EditedText::Edit> omissions;
    std::size_t marks = 0;
    for (std::size_t offset = 0; offset < original.size();) {
        Character character = characterAt(original, offset);
        marks = character.isMark ? marks + 1 : 0;
        if (marks > StreamSafeText::MaximumCombiningMarks) {
            if (!omissions.empty() && omissions.back().offset + omissions.back().leftOut == offset)
                omissions.back().leftOut += character.length;
            else
                omissions.push_back({offset, character.length, {}});
        }
        offset += character.length;
    }
    return omissions;
}

} // namespace

StreamSafeText::StreamSafeText(std::string_view original)
    : m_shortened(original, marksPastTheBound(original)) {}

} // namespace graphics
