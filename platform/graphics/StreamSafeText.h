#pragma once

#include "graphics/EditedText.h"

#include <cstddef>
#include <string_view>

namespace graphics {

// A text as it is laid out: no more than MaximumCombiningMarks combining marks (characters of canonical
// combining class other than 0) follow one base character, the bound of Unicode's stream-safe text
// format (UAX #15). Shaping a longer run takes time that grows with the square of its length, and
// nothing readable needs more, so the marks past the bound are left out of what is measured and drawn.
// The stored text is not changed: byte offsets into it map onto the text laid out. Keeps a view of the
// original, so it lives no longer than the original does.
class StreamSafeText {
public:
    static constexpr std::size_t MaximumCombiningMarks = 30;

    explicit StreamSafeText(std::string_view original);

    // The text to lay out: the original itself when nothing was left out.
    std::string_view text() const { return m_shortened.text(); }
    bool leftOutMarks() const { return m_shortened.edited(); }
    // Where a byte offset of the original falls in text(); one among the marks left out falls after the
    // last mark kept. Offsets past the end are clamped to it.
    std::size_t offsetOf(std::size_t originalOffset) const { return m_shortened.offsetOf(originalOffset); }

private:
    EditedText m_shortened;
};

} // namespace graphics
