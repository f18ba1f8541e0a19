#include "graphics/BreakableText.h"

#include <pango/pango.h>

#include <vector>

namespace graphics {

namespace {

constexpr std::string_view ZeroWidthSpace = "\u200B";

bool isWhiteSpace(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of the character at offset, an ill-formed byte counting as one as Pango counts it.
std::size_t characterLength(std::string_view text, std::size_t offset) {
    const char* character = text.data() + offset;
    auto available = static_cast<gssize>(text.size() - offset);
    gunichar c = g_utf8_get_char_validated(character, available);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2))
        return 1;
    return static_cast<std::size_t>(g_utf8_next_char(character) - character);
}

// A character of a stretch of text: where it starts, whether a line may break before it and whether a caret
// may stand before it.
struct Position {
    std::size_t offset;
    bool lineBreak;
    bool caretStop;
};

// The characters of a stretch as Pango tells them apart. A stretch that is not well-formed UTF-8 has no
// opportunities Pango could tell, and a caret stop before every character (an ill-formed byte is one).
std::vector<Position> positionsIn(std::string_view stretch) {
    bool wellFormed = g_utf8_validate(stretch.data(), static_cast<gssize>(stretch.size()), nullptr);
    std::vector<PangoLogAttr> attributes;
    if (wellFormed) {
        auto characters = g_utf8_strlen(stretch.data(), static_cast<gssize>(stretch.size()));
        attributes.resize(static_cast<std::size_t>(characters) + 1);
        pango_get_log_attrs(stretch.data(), static_cast<int>(stretch.size()), -1,
                            pango_language_get_default(), attributes.data(),
                            static_cast<int>(attributes.size()));
    }
    std::vector<Position> positions;
    for (std::size_t offset = 0; offset < stretch.size(); offset += characterLength(stretch, offset)) {
        std::size_t index = positions.size();
        positions.push_back({offset, wellFormed && index > 0 && attributes[index].is_line_break,
                             !wellFormed || attributes[index].is_cursor_position});
    }
    return positions;
}

// Puts a break before every PieceLength characters of the run [first, last), each at the next place where
// a caret may stand, so that no character cluster (an accented letter, an emoji sequence) is split.
void breakIntoPieces(const std::vector<Position>& positions, std::size_t first, std::size_t last,
                     std::size_t stretchStart, std::vector<EditedText::Edit>& edits) {
    std::size_t sinceBreak = 0;
    for (std::size_t index = first; index < last; ++index) {
        if (sinceBreak >= BreakableText::PieceLength && positions[index].caretStop) {
            edits.push_back({stretchStart + positions[index].offset, 0, ZeroWidthSpace});
            sinceBreak = 0;
        }
        ++sinceBreak;
    }
}

// Breaks the runs of a stretch that are longer than MaximumRun characters into pieces.
void addBreaks(std::string_view text, std::size_t start, std::size_t end,
               std::vector<EditedText::Edit>& edits) {
    std::vector<Position> positions = positionsIn(text.substr(start, end - start));
    std::size_t runStart = 0;
    for (std::size_t index = 1; index <= positions.size(); ++index) {
        if (index < positions.size() && !positions[index].lineBreak)
            continue;
        if (index - runStart > BreakableText::MaximumRun)
            breakIntoPieces(positions, runStart, index, start, edits);
        runStart = index;
    }
}

// The breaks to put in. Only a stretch of more than MaximumRun characters without white space can hold a
// run too long, so only those are looked at closely: ordinary text costs a pass or two over its bytes. In
// text that is not well-formed every byte may be a character of its own.
std::vector<EditedText::Edit> breaksInLongRuns(std::string_view text) {
    std::vector<EditedText::Edit> edits;
    if (text.size() <= BreakableText::MaximumRun)
        return edits;
    bool wellFormed = g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
    std::size_t stretchStart = 0;
    std::size_t characters = 0;
    for (std::size_t offset = 0; offset <= text.size(); ++offset) {
        if (offset == text.size() || isWhiteSpace(text[offset])) {
            if (characters > BreakableText::MaximumRun)
                addBreaks(text, stretchStart, offset, edits);
            stretchStart = offset + 1;
            characters = 0;
        } else if (!wellFormed || !isContinuationByte(text[offset])) {
            ++characters;
        }
    }
    return edits;
}

} // namespace

BreakableText::BreakableText(std::string_view original) : m_breakable(original, breaksInLongRuns(original)) {}

} // namespace graphics
