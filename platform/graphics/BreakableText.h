#pragma once

#include "graphics/EditedText.h"

#include <cstddef>
#include <string_view>

namespace graphics {

// A text as it is laid out: a run of more than MaximumRun characters with no break opportunity, more than
// any line of the phone's screen can hold, gets a zero-width space (a break opportunity that draws nothing)
// every PieceLength characters. Pango breaks such a run character by character at a cost that grows with
// the square of its length, so that one message of 65,000 letters took seconds, and even a shorter run
// costs it several times the work of words: each line's end is shaped again at every character near the
// edge. In pieces it costs about what words cost, and its lines end within a piece of the edge. Ordinary
// text, whose runs are shorter, breaks where it did. The stored text is not changed: byte offsets into it
// map onto the text laid out. Keeps a view of the original, so it lives no longer than the original does.
class BreakableText {
public:
    static constexpr std::size_t MaximumRun = 512;
    static constexpr std::size_t PieceLength = 8;

    explicit BreakableText(std::string_view original);

    // The text to lay out: the original itself when nothing was put in.
    std::string_view text() const { return m_breakable.text(); }
    bool addedBreaks() const { return m_breakable.edited(); }
    // Where a byte offset of the original falls in text(); one before a break put in falls after it.
    std::size_t offsetOf(std::size_t originalOffset) const { return m_breakable.offsetOf(originalOffset); }

private:
    EditedText m_breakable;
};

} // namespace graphics
