#pragma once

#include "graphics/Color.h"
#include "graphics/Font.h"

namespace graphics {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// How a run of text is set: its font and colour, alignment within the layout width, the most lines it
// may take (0: as many as it needs) and what happens at the end of a line that does not fit.
struct TextStyle {
    Font font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Natural;
    int numberOfLines = 0;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
};

} // namespace graphics
