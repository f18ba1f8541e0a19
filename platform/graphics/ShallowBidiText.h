#pragma once

#include "graphics/EditedText.h"

#include <cstddef>
#include <string_view>

namespace graphics {

// A text as it is laid out: the bidi embedding, override and isolate controls that Unicode's bidi
// algorithm ignores because they would nest deeper than MaximumDepth levels (UAX #9) are left out. They
// change nothing on screen, yet each would still start a run of its own to shape; a text of nothing but
// such controls costs seconds. The stored text is not changed: byte offsets into it map onto the text
// laid out. Keeps a view of the original, so it lives no longer than the original does.
class ShallowBidiText {
public:
    static constexpr int MaximumDepth = 125;

    explicit ShallowBidiText(std::string_view original);

    // The text to lay out: the original itself when nothing was left out.
    std::string_view text() const { return m_shallow.text(); }
    bool leftOutControls() const { return m_shallow.edited(); }
    // Where a byte offset of the original falls in text(); one of a control left out falls where it was.
    std::size_t offsetOf(std::size_t originalOffset) const { return m_shallow.offsetOf(originalOffset); }

private:
    EditedText m_shallow;
};

} // namespace graphics
