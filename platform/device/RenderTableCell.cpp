/*
 * Paints the parts of a table row that are not subviews, in two passes around the row's content.
 * drawUnder lays the selection grey beneath everything. drawOver adds the accessory, the editing
 * selection mark and the separator on top. All shapes are placed from the size passed in and the
 * cell's own state; only the separator also asks the table above the cell for its style and
 * colour.
 */
#include "device/RenderTableCell.h"

#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace device {

namespace {

using graphics::Color;

const Color kSelectedRow = Color::rgb255(217, 217, 217);
const Color kDisclosure = Color::rgb255(199, 199, 204);
const Color kUnselectedMark = Color::rgb255(199, 199, 204);
// Radius of the filled mark. The empty ring is stroked half a point smaller with a 1-point line,
// so its outer edge also lies at 11 points.
constexpr double kSelectionMarkRadius = 11;

// Moves to the first point and draws lines through the rest, with round caps and joins, so three
// points make a chevron or check with soft ends.
void strokePolyline(cairo_t* cairo, std::initializer_list<graphics::Point> points, Color color,
                    double width) {
    cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha);
    cairo_set_line_width(cairo, width);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    bool first = true;
    for (graphics::Point point : points) {
        first ? cairo_move_to(cairo, point.x, point.y) : cairo_line_to(cairo, point.x, point.y);
        first = false;
    }
    cairo_stroke(cairo);
}

void drawAccessory(RenderCanvas& canvas, const ui::TableViewCell& cell, graphics::Size size) {
    // The accessory sits 15 points in from the right edge, centred vertically. In a 320 by 44 row,
    // x is 305 and midY 22, so the chevron runs from (297, 15) to its tip at (304, 22) and back to
    // (297, 29).
    double x = size.width - 15, midY = size.height / 2;
    switch (cell.accessoryType()) {
    case ui::TableViewCellAccessoryType::DisclosureIndicator:
        strokePolyline(canvas.cairo(), {{x - 8, midY - 7}, {x - 1, midY}, {x - 8, midY + 7}}, kDisclosure, 2);
        break;
    case ui::TableViewCellAccessoryType::Checkmark:
        strokePolyline(canvas.cairo(), {{x - 14, midY}, {x - 9, midY + 5}, {x, midY - 6}}, cell.tintColor(),
                       2);
        break;
    case ui::TableViewCellAccessoryType::DetailButton:
    // Both detail kinds draw the same circled mark: a 10.5-point ring around (x - 11, midY), a 2
    // by 8 stem and a 2 by 2 dot 2 points above it.
    case ui::TableViewCellAccessoryType::DetailDisclosureButton: {
        Color tint = cell.tintColor();
        cairo_t* cairo = canvas.cairo();
        cairo_set_source_rgba(cairo, tint.red, tint.green, tint.blue, tint.alpha);
        cairo_set_line_width(cairo, 1);
        cairo_new_sub_path(cairo);
        cairo_arc(cairo, x - 11, midY, 10.5, 0, 2 * M_PI);
        cairo_stroke(cairo);
        canvas.fill({x - 12, midY - 2, 2, 8}, tint);
        canvas.fill({x - 12, midY - 6, 2, 2}, tint);
        break;
    }
    case ui::TableViewCellAccessoryType::None:
        break;
    }
}

// The editing mode's selection mark: an empty circle, or a circle filled with the tint and a white
// check for a selected row.
void drawSelectionMark(RenderCanvas& canvas, const ui::TableViewCell& cell) {
    if (!cell.showsSelectionMark())
        return;
    auto centre = cell.editingControlFrame().center();
    cairo_t* cairo = canvas.cairo();
    cairo_new_sub_path(cairo);
    if (!cell.isSelected()) {
        cairo_arc(cairo, centre.x, centre.y, kSelectionMarkRadius - 0.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cairo, kUnselectedMark.red, kUnselectedMark.green, kUnselectedMark.blue,
                              kUnselectedMark.alpha);
        cairo_set_line_width(cairo, 1);
        cairo_stroke(cairo);
        return;
    }
    Color tint = cell.tintColor();
    cairo_arc(cairo, centre.x, centre.y, kSelectionMarkRadius, 0, 2 * M_PI);
    cairo_set_source_rgba(cairo, tint.red, tint.green, tint.blue, tint.alpha);
    cairo_fill(cairo);
    strokePolyline(
        cairo, {{centre.x - 5, centre.y}, {centre.x - 1.5, centre.y + 3.5}, {centre.x + 5, centre.y - 3.5}},
        Color::whiteColor(), 1.5);
}

} // namespace

void RenderTableCell::drawUnder(RenderCanvas& canvas, const ui::TableViewCell& cell, graphics::Size size) {
    // A highlighted row gets the same grey as a selected one; the None style turns both off.
    bool marked = cell.isSelected() || cell.isHighlighted();
    if (marked && cell.selectionStyle() != ui::TableViewCellSelectionStyle::None)
        canvas.fill({0, 0, size.width, size.height}, kSelectedRow);
}

void RenderTableCell::drawOver(RenderCanvas& canvas, const ui::TableViewCell& cell, graphics::Size size) {
    drawAccessory(canvas, cell, size);
    drawSelectionMark(canvas, cell);
    // Only a cell whose superview is a table gets a separator; a cell in any other view draws
    // none.
    auto parent = cell.superview();
    auto* table = dynamic_cast<const ui::TableView*>(parent.get());
    if (!table || table->separatorStyle() == ui::TableViewCellSeparatorStyle::None)
        return;
    graphics::EdgeInsets inset = cell.separatorInset();
    // A half-point line along the bottom, shortened by both insets: with width 320 and left inset
    // 15, it runs from x 15 for 305 points.
    canvas.fill({inset.left, size.height - 0.5, size.width - inset.left - inset.right, 0.5},
                table->separatorColor());
}

} // namespace device
