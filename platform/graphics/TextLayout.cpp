#include "graphics/TextLayout.h"

#include "graphics/FontTable.h"
#include "graphics/LaidOutText.h"
#include "graphics/MissingCharacterBoxes.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <deque>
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

// A measuring layout with what it was made from.
class MeasuredLayout {
public:
    MeasuredLayout(const std::string& text, const TextStyle& style, double width)
        : m_text(text), m_style(style), m_width(width), m_shown(m_text),
          m_layout(makeLayout(ThreadFonts::current().measuring(), m_shown.text(), style, width)) {}
    MeasuredLayout(const MeasuredLayout&) = delete;
    MeasuredLayout& operator=(const MeasuredLayout&) = delete;

    // Whether Pango would lay the text out the same way for this style (its colour aside) and width.
    bool isFor(const std::string& text, const TextStyle& style, double width) const {
        return width == m_width && style.font == m_style.font &&
               pangoAlignment(style.alignment) == pangoAlignment(m_style.alignment) &&
               (style.alignment == TextAlignment::Justified) ==
                   (m_style.alignment == TextAlignment::Justified) &&
               style.numberOfLines == m_style.numberOfLines && style.lineBreakMode == m_style.lineBreakMode &&
               text == m_text;
    }
    PangoLayout* layout() const { return m_layout.get(); }
    const LaidOutText& shown() const { return m_shown; }

private:
    std::string m_text;
    TextStyle m_style;
    double m_width;
    LaidOutText m_shown;
    LayoutPointer m_layout;
};

// The measuring layouts made last on this thread. A text is measured, its caret placed and its height asked
// for again several times in a row (a text view does all three at each keystroke, a table row measures its
// text for its cell and again for its height), so each layout is kept for the next few calls.
class RecentLayouts {
public:
    static const MeasuredLayout& layoutFor(const std::string& text, const TextStyle& style, double width) {
        thread_local RecentLayouts recent;
        return recent.find(text, style, width);
    }

private:
    static constexpr std::size_t Kept = 4;

    const MeasuredLayout& find(const std::string& text, const TextStyle& style, double width) {
        auto found = std::find_if(m_layouts.begin(), m_layouts.end(),
                                  [&](const auto& layout) { return layout->isFor(text, style, width); });
        if (found == m_layouts.end()) {
            if (m_layouts.size() == Kept)
                m_layouts.pop_back();
            m_layouts.push_front(std::make_unique<MeasuredLayout>(text, style, width));
        } else {
            std::rotate(m_layouts.begin(), found, found + 1);
        }
        return *m_layouts.front();
    }

    std::deque<std::unique_ptr<MeasuredLayout>> m_layouts;
};

} // namespace

Size TextLayout::sizeThatFits(const std::string& text, const Font& font, double maxWidth) {
    return sizeThatFits(text, TextStyle{font}, maxWidth);
}

Size TextLayout::sizeThatFits(const std::string& text, const TextStyle& style, double maxWidth) {
    TextStyle measured = style;
    measured.alignment = TextAlignment::Left;
    return sizeOf(RecentLayouts::layoutFor(text, measured, maxWidth).layout(), style.numberOfLines);
}

Size TextLayout::measure(const std::string& text, const Font& font) {
    return sizeThatFits(text, font, 0);
}

double TextLayout::lineHeight(const Font& font) {
    return measure("", font).height;
}

Rect TextLayout::inkBounds(const std::string& text, const Font& font) {
    PangoLayout* layout = RecentLayouts::layoutFor(text, TextStyle{font}, 0).layout();
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    return {static_cast<double>(ink.x) / PANGO_SCALE,
            static_cast<double>(ink.y) / PANGO_SCALE + drawnOffset(layout, font),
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
    const MeasuredLayout& measured = RecentLayouts::layoutFor(text, style, width);
    PangoRectangle cursor;
    pango_layout_get_cursor_pos(measured.layout(), static_cast<int>(measured.shown().offsetOf(text.size())),
                                &cursor, nullptr);
    return {static_cast<double>(cursor.x) / PANGO_SCALE,
            static_cast<double>(cursor.y) / PANGO_SCALE + drawnOffset(measured.layout(), style.font), 0,
            static_cast<double>(cursor.height) / PANGO_SCALE};
}

} // namespace graphics
