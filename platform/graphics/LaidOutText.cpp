/*
 * Builds the three bounded forms in a chain and maps offsets through them in that same order.
 */
#include "graphics/LaidOutText.h"

namespace graphics {

// Each member is built from the text of the one declared before it, so the declaration order must
// stay as it is.
LaidOutText::LaidOutText(std::string_view original)
    : m_marks(original), m_bidi(m_marks.text()), m_breakable(m_bidi.text()) {}

std::size_t LaidOutText::offsetOf(std::size_t originalOffset) const {
    return m_breakable.offsetOf(m_bidi.offsetOf(m_marks.offsetOf(originalOffset)));
}

} // namespace graphics
