#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace graphics {

// A text as it is laid out in place of an original: some bytes of the original left out, some bytes put
// in, and byte offsets of the original mapped onto the result. Keeps a view of the original, so it lives
// no longer than the original does.
class EditedText {
public:
    // At `offset` of the original, `leftOut` bytes are left out and `inserted` is put in their place.
    struct Edit {
        std::size_t offset;
        std::size_t leftOut;
        std::string_view inserted;
    };

    explicit EditedText(std::string_view original) : m_original(original) {}
    // The edits in order of their offsets, none overlapping another's bytes left out.
    EditedText(std::string_view original, const std::vector<Edit>& edits);

    // The original itself when nothing was edited.
    std::string_view text() const { return m_edits.empty() ? m_original : std::string_view(m_edited); }
    bool edited() const { return !m_edits.empty(); }
    // Where a byte offset of the original falls in text(): one inside bytes left out falls where they
    // were, one at an insertion after what was put in. Offsets past the end are clamped to it.
    std::size_t offsetOf(std::size_t originalOffset) const;

private:
    struct Placed {
        std::size_t offset;
        std::size_t leftOut;
        std::size_t inserted;
        std::size_t editedOffset; // where the edit starts in m_edited
    };

    std::string_view m_original;
    std::string m_edited;
    std::vector<Placed> m_edits;
};

} // namespace graphics
