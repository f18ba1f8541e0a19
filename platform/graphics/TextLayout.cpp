#include "graphics/TextLayout.h"

#include "graphics/FontTable.h"
#include "graphics/LaidOutText.h"
#include "graphics/MissingCharacterBoxes.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

namespace graphics {

namespace {

// The phone's Helvetica Neue sets lines 1.193 em apart with the baseline 0.952 em below the top of the
// line; Nimbus Sans, with the same widths, would set them 1 em apart, and text would neither fit the
// views sized for it nor sit where it does on the phone.
constexpr double kLineHeightFactor = 1.193;
constexpr double kBaselineFactor = 0.952;

struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using LayoutPointer = std::unique_ptr<PangoLayout, GObjectDeleter>;
using ContextPointer = std::unique_ptr<PangoContext, GObjectDeleter>;

// Unhinted metrics and unrounded glyph positions: sizes in points that do not depend on the scale a
// text is drawn at.
void useScaleIndependentMetrics(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

// Pango font maps and contexts are not thread-safe, so each thread that sets text has its own, released
// when the thread ends (at exit for the main thread) so that no font cache outlives the program.
class ThreadFonts {
public:
    ThreadFonts()
        : m_fontMap(pango_cairo_font_map_new()), m_measuring(pango_font_map_create_context(m_fontMap.get())),
          m_drawing(pango_font_map_create_context(m_fontMap.get())) {
        useScaleIndependentMetrics(m_measuring.get());
        useScaleIndependentMetrics(m_drawing.get());
        pango_cairo_context_set_shape_renderer(m_drawing.get(), MissingCharacterBoxes::draw, nullptr,
                                               nullptr);
    }

    static ThreadFonts& current() {
        thread_local ThreadFonts fonts;
        return fonts;
    }

    PangoContext* measuring() { return m_measuring.get(); }
    PangoContext* drawing(cairo_t* cairo) {
        pango_cairo_update_context(cairo, m_drawing.get());
        return m_drawing.get();
    }

private:
    std::unique_ptr<PangoFontMap, GObjectDeleter> m_fontMap;
    ContextPointer m_measuring;
    ContextPointer m_drawing;
};

PangoWrapMode wrapMode(LineBreakMode mode) {
    return mode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR;
}

PangoEllipsizeMode ellipsizeMode(LineBreakMode mode) {
    switch (mode) {
    case LineBreakMode::TruncateHead:
        return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncateMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncateTail:
        return PANGO_ELLIPSIZE_END;
    default:
        return PANGO_ELLIPSIZE_NONE;
    }
}

PangoAlignment pangoAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

bool wraps(double width) {
    return std::isfinite(width) && width > 0;
}

LayoutPointer makeLayout(PangoContext* context, std::string_view text, const TextStyle& style, double width) {
    LayoutPointer layout(pango_layout_new(context));
    FontDescription description = FontTable::descriptionFor(style.font);
    pango_layout_set_font_description(layout.get(), description.get());
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_line_height_new(kLineHeightFactor));
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    if (wraps(width))
        pango_layout_set_width(layout.get(), static_cast<int>(std::lround(width * PANGO_SCALE)));
    pango_layout_set_wrap(layout.get(), wrapMode(style.lineBreakMode));
    pango_layout_set_alignment(layout.get(), pangoAlignment(style.alignment));
    pango_layout_set_justify(layout.get(), style.alignment == TextAlignment::Justified);
    PangoEllipsizeMode ellipsize = ellipsizeMode(style.lineBreakMode);
    if (ellipsize != PANGO_ELLIPSIZE_NONE && wraps(width)) {
        pango_layout_set_ellipsize(layout.get(), ellipsize);
        // A negative height is a line count: Pango ellipsizes the last line it keeps.
        pango_layout_set_height(layout.get(), style.numberOfLines > 0 ? -style.numberOfLines : -INT16_MAX);
    }
    MissingCharacterBoxes::placeIn(layout.get());
    return layout;
}

// The height of the first `lines` lines, or of all of them when lines is 0 or more than there are.
double heightOfLines(PangoLayout* layout, int lines) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    if (lines <= 0 || pango_layout_get_line_count(layout) <= lines)
        return static_cast<double>(logical.height) / PANGO_SCALE;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    for (int i = 1; i < lines; ++i)
        pango_layout_iter_next_line(iter);
    int top = 0, bottom = 0;
    pango_layout_iter_get_line_yrange(iter, &top, &bottom);
    pango_layout_iter_free(iter);
    return static_cast<double>(bottom) / PANGO_SCALE;
}

Size sizeOf(PangoLayout* layout, int lines) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE, heightOfLines(layout, lines)};
}

// How far draw() moves a layout down so that its first baseline sits where the phone's font puts it.
double drawnOffset(PangoLayout* layout, const Font& font) {
    double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    return kBaselineFactor * font.pointSize() - baseline;
}

} // namespace

Size TextLayout::sizeThatFits(const std::string& text, const Font& font, double maxWidth) {
    return sizeThatFits(text, TextStyle{font}, maxWidth);
}

Size TextLayout::sizeThatFits(const std::string& text, const TextStyle& style, double maxWidth) {
    TextStyle measured = style;
    measured.alignment = TextAlignment::Left;
    LaidOutText shown(text);
    LayoutPointer layout = makeLayout(ThreadFonts::current().measuring(), shown.text(), measured, maxWidth);
    return sizeOf(layout.get(), style.numberOfLines);
}

Size TextLayout::measure(const std::string& text, const Font& font) {
    return sizeThatFits(text, font, 0);
}

double TextLayout::lineHeight(const Font& font) {
    return measure("", font).height;
}

Rect TextLayout::inkBounds(const std::string& text, const Font& font) {
    LaidOutText shown(text);
    LayoutPointer layout = makeLayout(ThreadFonts::current().measuring(), shown.text(), TextStyle{font}, 0);
    PangoRectangle ink;
    pango_layout_get_extents(layout.get(), &ink, nullptr);
    return {static_cast<double>(ink.x) / PANGO_SCALE,
            static_cast<double>(ink.y) / PANGO_SCALE + drawnOffset(layout.get(), font),
            static_cast<double>(ink.width) / PANGO_SCALE, static_cast<double>(ink.height) / PANGO_SCALE};
}

void TextLayout::draw(cairo_t* cairo, const std::string& text, const TextStyle& style, const Rect& rect) {
    if (text.empty() || style.color.isClear())
        return;
    LaidOutText shown(text);
    LayoutPointer layout =
        makeLayout(ThreadFonts::current().drawing(cairo), shown.text(), style, rect.width());
    cairo_save(cairo);
    bool limited = style.numberOfLines > 0 && pango_layout_get_line_count(layout.get()) > style.numberOfLines;
    if (limited) {
        // Only the wrapping modes get here with extra lines; the truncating ones were cut by Pango.
        double height = heightOfLines(layout.get(), style.numberOfLines);
        cairo_rectangle(cairo, rect.x() - rect.width(), rect.y(), rect.width() * 3, height);
        cairo_clip(cairo);
    }
    cairo_set_source_rgba(cairo, style.color.red, style.color.green, style.color.blue, style.color.alpha);
    cairo_move_to(cairo, rect.x(), rect.y() + drawnOffset(layout.get(), style.font));
    pango_cairo_show_layout(cairo, layout.get());
    cairo_restore(cairo);
}

Rect TextLayout::insertionPointAfter(const std::string& text, const TextStyle& style, double width) {
    LaidOutText shown(text);
    LayoutPointer layout = makeLayout(ThreadFonts::current().measuring(), shown.text(), style, width);
    PangoRectangle cursor;
    pango_layout_get_cursor_pos(layout.get(), static_cast<int>(shown.offsetOf(text.size())), &cursor,
                                nullptr);
    return {static_cast<double>(cursor.x) / PANGO_SCALE,
            static_cast<double>(cursor.y) / PANGO_SCALE + drawnOffset(layout.get(), style.font), 0,
            static_cast<double>(cursor.height) / PANGO_SCALE};
}

} // namespace graphics
