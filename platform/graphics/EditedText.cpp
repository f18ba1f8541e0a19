/*
 * Builds the edited text once from ordered edits and then maps original offsets into it by binary
 * search.
 */
#include "graphics/EditedText.h"

#include <algorithm>

namespace graphics {

EditedText::EditedText(std::string_view original, const std::vector<Edit>& edits) : m_original(original) {
    if (edits.empty())
        return;
    m_edits.reserve(edits.size());
    std::size_t copied = 0; // m_original[0, copied) is in m_edited
    for (const Edit& edit : edits) {
        // Copies the untouched bytes between the previous edit's end and this one; this relies on
        // the edits being in order and not overlapping.
        m_edited.append(original.substr(copied, edit.offset - copied));
        m_edits.push_back({edit.offset, edit.leftOut, edit.inserted.size(), m_edited.size()});
        m_edited.append(edit.inserted);
        // Bytes left out are skipped by moving past them without copying.
        copied = edit.offset + edit.leftOut;
    }
    m_edited.append(original.substr(copied));
}

// For "abcdef" with {2, 1, "XY"}, the text is "abXYdef": offset 1 stays 1, offset 2 (left out)
// maps to 2, and offset 3 maps to 2 + 2 + 0 = 4, the 'd'.
std::size_t EditedText::offsetOf(std::size_t originalOffset) const {
    std::size_t offset = std::min(originalOffset, m_original.size());
    // The last edit at or before the offset.
    auto after = std::upper_bound(m_edits.begin(), m_edits.end(), offset,
                                  [](std::size_t value, const Placed& edit) { return value < edit.offset; });
    if (after == m_edits.begin())
        return offset;
    const Placed& edit = *(after - 1);
    if (offset < edit.offset + edit.leftOut)
        return edit.editedOffset;
    return edit.editedOffset + edit.inserted + (offset - edit.offset - edit.leftOut);
}

} // namespace graphics
