#pragma once

#include "graphics/BreakableText.h"
#include "graphics/ShallowBidiText.h"
#include "graphics/StreamSafeText.h"

#include <cstddef>
#include <string_view>

namespace graphics {

// A text as it is measured and drawn: the stored text with the work of laying it out bounded however it
// was written. At most thirty combining marks follow a base character (StreamSafeText), bidi controls
// nested past the algorithm's depth are left out (ShallowBidiText) and a run without a break opportunity
// longer than any line is laid out in short pieces (BreakableText). Ordinary text is laid out as it is. Byte
// offsets of the stored text map onto the text laid out. Keeps a view of the original, so it lives no longer
// than the original does; each form views the one before it, so it is neither copied nor moved.
class LaidOutText {
public:
    explicit LaidOutText(std::string_view original);
    LaidOutText(const LaidOutText&) = delete;
    LaidOutText& operator=(const LaidOutText&) = delete;

    // The text to lay out: the original itself when it needs no bound.
    std::string_view text() const { return m_breakable.text(); }
    // Where a byte offset of the original falls in text(). Offsets past the end are clamped to it.
    std::size_t offsetOf(std::size_t originalOffset) const;

private:
    StreamSafeText m_marks;
    ShallowBidiText m_bidi;
    BreakableText m_breakable;
};

} // namespace graphics
