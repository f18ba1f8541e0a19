#include "graphics/MissingCharacterBoxes.h"

#include "graphics/FontCoverage.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace graphics {

namespace {

// In em of the text's font: a box the width of a wide letter, from a capital's height down to a little
// below the baseline, with a thin outline.
constexpr double kAdvance = 0.7;
constexpr double kSideMargin = 0.08;
constexpr double kTop = 0.75;
constexpr double kBottom = 0.05;
constexpr double kLineWidth = 0.05;

int units(double em, int fontSize) {
    return static_cast<int>(em * fontSize);
}

double points(int pangoUnits) {
    return static_cast<double>(pangoUnits) / PANGO_SCALE;
}

using Ranges = std::vector<std::pair<int, int>>;

// The ranges in order, one for those side by side, so that a run of boxes is laid out as one item rather
// than one for each.
Ranges merged(Ranges ranges) {
    std::sort(ranges.begin(), ranges.end());
    Ranges runs;
    for (auto range : ranges) {
        if (!runs.empty() && runs.back().second == range.first)
            runs.back().second = range.second;
        else
            runs.push_back(range);
    }
    return runs;
}

// The byte ranges of the characters of the layout's text that no font has, found before it is laid out.
Ranges charactersNoFontHas(PangoLayout* layout) {
    Ranges ranges;
    const char* text = pango_layout_get_text(layout);
    auto length = static_cast<std::int32_t>(std::strlen(text));
    FontCoverage coverage(pango_layout_get_context(layout), pango_layout_get_font_description(layout));
    for (std::int32_t offset = 0; offset < length;) {
        std::int32_t start = offset;
        if (static_cast<std::uint8_t>(text[offset]) < 0x80) {
            ++offset;
            continue;
        }
        UChar32 character = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(text), offset, length, character);
        if (character >= 0 && coverage.noFontHas(character))
            ranges.emplace_back(start, offset);
    }
    return merged(std::move(ranges));
}

// Lays the layout out with its own attributes and a box for each range.
void setBoxes(PangoLayout* layout, PangoAttrList* original, const Ranges& ranges) {
    const PangoFontDescription* font = pango_layout_get_font_description(layout);
    int size = pango_font_description_get_size(font);
    PangoFontMetrics* metrics = pango_context_get_metrics(pango_layout_get_context(layout), font, nullptr);
    // The font's own ascent and descent, so that a line with a box is as high as one without.
    PangoRectangle logical{0, -pango_font_metrics_get_ascent(metrics), units(kAdvance, size),
                           pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)};
    pango_font_metrics_unref(metrics);
    PangoRectangle ink{units(kSideMargin, size), -units(kTop, size), units(kAdvance - 2 * kSideMargin, size),
                       units(kTop + kBottom, size)};
    PangoAttrList* attributes = pango_attr_list_copy(original);
    for (auto [start, end] : ranges) {
        PangoAttribute* box = pango_attr_shape_new(&ink, &logical);
        box->start_index = static_cast<guint>(start);
        box->end_index = static_cast<guint>(end);
        pango_attr_list_insert(attributes, box);
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
}

// The byte ranges of the characters Pango shaped as missing glyphs (a box already placed is not one).
Ranges missingGlyphs(PangoLayout* layout) {
    std::vector<std::pair<int, int>> ranges;
    const char* text = pango_layout_get_text(layout);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run)
            continue;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            if (!(run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG))
                continue;
            int start = run->item->offset + run->glyphs->log_clusters[i];
            int end = static_cast<int>(g_utf8_next_char(text + start) - text);
            ranges.emplace_back(start, end);
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return ranges;
}

} // namespace

void MissingCharacterBoxes::placeIn(PangoLayout* layout) {
    PangoAttrList* original = pango_layout_get_attributes(layout);
    original = original ? pango_attr_list_ref(original) : pango_attr_list_new();
    // Most are known before the text is laid out, so that it is laid out once; shaping finds the others
    // (a mark drawn with its base's font, say), and the text is laid out again with those too. A text cut
    // short with an ellipsis is left to shaping alone: it keeps only the few boxes that show, and boxing
    // every piece of a long run of them first would make Pango's ellipsis weigh each piece.
    bool ellipsized = pango_layout_get_ellipsize(layout) != PANGO_ELLIPSIZE_NONE;
    Ranges boxed = ellipsized ? Ranges{} : charactersNoFontHas(layout);
    if (!boxed.empty())
        setBoxes(layout, original, boxed);
    Ranges found = missingGlyphs(layout);
    if (!found.empty()) {
        boxed.insert(boxed.end(), found.begin(), found.end());
        setBoxes(layout, original, merged(std::move(boxed)));
    }
    pango_attr_list_unref(original);
}

void MissingCharacterBoxes::draw(cairo_t* cairo, PangoAttrShape* shape, gboolean pathOnly, gpointer) {
    double x = 0, y = 0;
    cairo_get_current_point(cairo, &x, &y);
    const PangoRectangle& ink = shape->ink_rect;
    double lineWidth = points(ink.height) * kLineWidth / (kTop + kBottom);
    cairo_rectangle(cairo, x + points(ink.x) + lineWidth / 2, y + points(ink.y) + lineWidth / 2,
                    points(ink.width) - lineWidth, points(ink.height) - lineWidth);
    if (pathOnly)
        return;
    cairo_set_line_width(cairo, lineWidth);
    cairo_stroke(cairo);
}

} // namespace graphics
