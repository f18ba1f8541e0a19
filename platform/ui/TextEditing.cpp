/*
 * Range helpers in UTF-16 units, converting to UTF-8 byte offsets through foundation::Text
 * wherever bytes must be read.
 */
#include "ui/TextEditing.h"

#include "foundation/Text.h"

#include <algorithm>

namespace ui {

TextRange TextEditing::characterBefore(const std::string& text, std::size_t location) {
    if (location == 0)
        return {0, 0};
    auto offset = foundation::Text::utf8OffsetOfUtf16(text, location);
    std::size_t start = offset;
    // Step back over UTF-8 continuation bytes to the start of the code point.
    while (start > 0) {
        --start;
        // A byte of the form 10xxxxxx continues a code point. The loop stops at the first byte
        // that does not, which is the lead byte.
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80)
            break;
    }
    auto units = foundation::Text::utf16Length(std::string_view(text).substr(start, offset - start));
    // The count is at least one unit and never more than location, so the start never goes below
    // 0. An emoji before the point gives 2.
    units = std::max<std::size_t>(1, std::min(units, location));
    return {location - units, units};
}

TextRange TextEditing::clamp(TextRange range, const std::string& text) {
    auto length = foundation::Text::utf16Length(text);
    range.location = std::min(range.location, length);
    // The location is clamped first, so the subtraction cannot underflow: {8, 5} on 6 units
    // becomes {6, 0}.
    range.length = std::min(range.length, length - range.location);
    return range;
}

TextRange TextEditing::endOf(const std::string& text) {
    return {foundation::Text::utf16Length(text), 0};
}

} // namespace ui
