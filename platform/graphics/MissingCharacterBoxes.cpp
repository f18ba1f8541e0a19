#include "graphics/MissingCharacterBoxes.h"

#include <algorithm>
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

// The byte ranges of the runs of characters Pango shaped as missing glyphs, in order: one range for
// characters side by side, so that a run of them is laid out again as one item rather than one each.
std::vector<std::pair<int, int>> missingCharacters(PangoLayout* layout) {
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
    // Runs come in visual order and right-to-left ones backwards.
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<int, int>> runs;
    for (auto range : ranges) {
        if (!runs.empty() && runs.back().second == range.first)
            runs.back().second = range.second;
        else
            runs.push_back(range);
    }
    return runs;
}

} // namespace

void MissingCharacterBoxes::placeIn(PangoLayout* layout) {
    std::vector<std::pair<int, int>> ranges = missingCharacters(layout);
    if (ranges.empty())
        return;
    const PangoFontDescription* font = pango_layout_get_font_description(layout);
    int size = pango_font_description_get_size(font);
    PangoFontMetrics* metrics = pango_context_get_metrics(pango_layout_get_context(layout), font, nullptr);
    // The font's own ascent and descent, so that a line with a box is as high as one without.
    PangoRectangle logical{0, -pango_font_metrics_get_ascent(metrics), units(kAdvance, size),
                           pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)};
    pango_font_metrics_unref(metrics);
    PangoRectangle ink{units(kSideMargin, size), -units(kTop, size), units(kAdvance - 2 * kSideMargin, size),
                       units(kTop + kBottom, size)};
    PangoAttrList* attributes = pango_attr_list_copy(pango_layout_get_attributes(layout));
    if (!attributes)
        attributes = pango_attr_list_new();
    for (auto [start, end] : ranges) {
        PangoAttribute* box = pango_attr_shape_new(&ink, &logical);
        box->start_index = static_cast<guint>(start);
        box->end_index = static_cast<guint>(end);
        pango_attr_list_insert(attributes, box);
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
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
