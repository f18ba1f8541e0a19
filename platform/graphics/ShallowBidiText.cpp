#include "graphics/ShallowBidiText.h"

#include <cstdint>
#include <vector>

namespace graphics {

namespace {

enum class Control : std::uint8_t {
    None,
    Embedding,    // LRE, RLE, LRO, RLO: start a level
    Isolate,      // LRI, RLI, FSI: start an isolated level
    PopEmbedding, // PDF
    PopIsolate,   // PDI
    ParagraphEnd, // ends every level
};

struct Character {
    Control control = Control::None;
    // For the controls that start a level: whether it is a right-to-left one (odd level).
    bool rightToLeft = false;
    // Whether the direction is that of the text inside it, which only its content tells (FSI).
    bool firstStrong = false;
};

// The controls are all three bytes long: E2 80 AA to AE, E2 81 A6 to A9; the paragraph separators that
// end levels are \n, \r, U+001C to U+001E, U+0085 (C2 85) and U+2029 (E2 80 A9).
Character characterAt(std::string_view text, std::size_t offset) {
    auto byte = [&](std::size_t i) {
        return offset + i < text.size() ? static_cast<std::uint8_t>(text[offset + i]) : std::uint8_t{0};
    };
    std::uint8_t lead = byte(0);
    if (lead == '\n' || lead == '\r' || (lead >= 0x1C && lead <= 0x1E) || (lead == 0xC2 && byte(1) == 0x85))
        return {Control::ParagraphEnd};
    if (lead != 0xE2)
        return {};
    std::uint8_t second = byte(1), third = byte(2);
    if (second == 0x80) {
        switch (third) {
        case 0xA9:
            return {Control::ParagraphEnd};
        case 0xAA: // LRE
        case 0xAD: // LRO
            return {Control::Embedding, false};
        case 0xAB: // RLE
        case 0xAE: // RLO
            return {Control::Embedding, true};
        case 0xAC:
            return {Control::PopEmbedding};
        default:
            return {};
        }
    }
    if (second == 0x81) {
        switch (third) {
        case 0xA6: // LRI
            return {Control::Isolate, false};
        case 0xA7: // RLI
            return {Control::Isolate, true};
        case 0xA8: // FSI
            return {Control::Isolate, false, true};
        case 0xA9:
            return {Control::PopIsolate};
        default:
            return {};
        }
    }
    return {};
}

// The explicit levels of UAX #9 (rules X1 to X8), followed far enough to tell which controls overflow.
// The paragraph is taken as left-to-right and an FSI as the shallower of its two directions, so a level is
// never counted deeper than the algorithm counts it: what is left out is ignored by it too.
class ExplicitLevels {
public:
    ExplicitLevels() { reset(); }

    // Follows one control; false when the algorithm ignores it.
    bool follow(const Character& character) {
        switch (character.control) {
        case Control::Embedding:
            return push(character, false);
        case Control::Isolate:
            return push(character, true);
        case Control::PopEmbedding:
            return popEmbedding();
        case Control::PopIsolate:
            return popIsolate();
        case Control::ParagraphEnd:
            reset();
            return true;
        case Control::None:
            return true;
        }
        return true;
    }

private:
    struct Entry {
        int level;
        bool isolate;
    };

    void reset() {
        m_stack.assign(1, {0, false});
        m_overflowIsolates = m_overflowEmbeddings = m_validIsolates = 0;
    }

    bool push(const Character& character, bool isolate) {
        int level = m_stack.back().level;
        int next = character.firstStrong   ? level + 1
                   : character.rightToLeft ? (level + 1) | 1
                                           : (level + 2) & ~1;
        if (next <= ShallowBidiText::MaximumDepth && m_overflowIsolates == 0 && m_overflowEmbeddings == 0) {
            m_validIsolates += isolate ? 1 : 0;
            m_stack.push_back({next, isolate});
            return true;
        }
        if (isolate)
            ++m_overflowIsolates;
        else if (m_overflowIsolates == 0)
            ++m_overflowEmbeddings;
        return false;
    }

    bool popEmbedding() {
        if (m_overflowIsolates > 0)
            return false;
        if (m_overflowEmbeddings > 0) {
            --m_overflowEmbeddings;
            return false;
        }
        if (!m_stack.back().isolate && m_stack.size() >= 2)
            m_stack.pop_back();
        return true;
    }

    bool popIsolate() {
        if (m_overflowIsolates > 0) {
            --m_overflowIsolates;
            return false;
        }
        if (m_validIsolates == 0)
            return true;
        m_overflowEmbeddings = 0;
        while (!m_stack.back().isolate)
            m_stack.pop_back();
        m_stack.pop_back();
        --m_validIsolates;
        return true;
    }

    std::vector<Entry> m_stack;
    int m_overflowIsolates = 0;
    int m_overflowEmbeddings = 0;
    int m_validIsolates = 0;
};

// Each control that starts a level raises it by two at most: with no more than half the depth of them,
// none can overflow, and the text needs no closer look.
bool tooFewToOverflow(std::string_view text) {
    int starts = 0;
    for (std::size_t offset = text.find('\xE2'); offset != std::string_view::npos;
         offset = text.find('\xE2', offset + 1)) {
        Control control = characterAt(text, offset).control;
        bool startsLevel = control == Control::Embedding || control == Control::Isolate;
        if (startsLevel && ++starts > ShallowBidiText::MaximumDepth / 2)
            return false;
    }
    return true;
}

std::vector<EditedText::Edit> ignoredControls(std::string_view original) {
    std::vector<EditedText::Edit> omissions;
    if (tooFewToOverflow(original))
        return omissions;
    ExplicitLevels levels;
    for (std::size_t offset = 0; offset < original.size(); ++offset) {
        Character character = characterAt(original, offset);
        if (character.control == Control::None || levels.follow(character))
            continue;
        constexpr std::size_t length = 3;
        if (!omissions.empty() && omissions.back().offset + omissions.back().leftOut == offset)
            omissions.back().leftOut += length;
        else
            omissions.push_back({offset, length, {}});
        offset += length - 1;
    }
    return omissions;
}

} // namespace

ShallowBidiText::ShallowBidiText(std::string_view original)
    : m_shallow(original, ignoredControls(original)) {}

} // namespace graphics
