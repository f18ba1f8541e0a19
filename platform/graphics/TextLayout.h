#pragma once

#include "graphics/Font.h"
#include "graphics/Geometry.h"
#include "graphics/TextStyle.h"

#include <cairo.h>

#include <string>

namespace graphics {

// Measures and draws text with Pango. Metrics are taken without hinting, so a text has the same size in
// points at every scale and on every call (labels measured at scale 1 draw the same at scale 2).
class TextLayout {
public:
    // The size the text needs when lines wrap at maxWidth (no wrapping when maxWidth <= 0 or infinite),
    // with unbounded height. An empty text still takes one line.
    static Size sizeThatFits(const std::string& text, const Font& font, double maxWidth);
    // The same under a style: its line limit and line-break mode count.
    static Size sizeThatFits(const std::string& text, const TextStyle& style, double maxWidth);
    // The size of the text on one line, without wrapping.
    static Size measure(const std::string& text, const Font& font);
    static double lineHeight(const Font& font);
    // The box that draw() covers with ink for the text on one line, from the top-left corner of the rect
    // it is drawn in; empty when the text draws nothing.
    static Rect inkBounds(const std::string& text, const Font& font);

    // Draws the text laid out within rect's width, its first line's top at rect's top. Lines past the
    // style's line limit are not drawn; the truncating modes end the last line with an ellipsis. Text
    // below the rect is not clipped: callers clip when they need to.
    static void draw(cairo_t* cairo, const std::string& text, const TextStyle& style, const Rect& rect);
    // Where draw() would put the insertion point after the text's last character, for a rect of that
    // width at the origin: its x, the top of its line and the line's height (its width is 0).
    static Rect insertionPointAfter(const std::string& text, const TextStyle& style, double width);
};

} // namespace graphics
