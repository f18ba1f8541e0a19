/*
 * Draws the built-in content of system views. draw tries a fixed list of painters in order; each
 * one checks the view's class with a dynamic cast and the first that matches draws and stops the
 * search. Painters work in the view's own space: origin 0 and the size being drawn, which may be
 * mid-animation, with the rest of the drawn state passed along. outlineRadius and drawOver serve
 * the renderer separately, for the view's outline and for what is drawn over it.
 */
#include "device/RenderContent.h"

#include "device/RenderTableCell.h"
#include "graphics/TextLayout.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace device {

namespace {

using graphics::Color;
using graphics::Rect;
using graphics::Size;

const Color kDefaultBar = Color::rgb255(247, 247, 247);
const Color kBarHairline = Color::rgb255(0, 0, 0, 0.3);
const Color kPlaceholder = Color::rgb255(199, 199, 205);
const Color kFieldBorder = Color::rgb255(204, 204, 204);
const Color kKeyCap = Color::whiteColor();
const Color kKeyShadow = Color::rgb255(136, 138, 142);
const Color kSpecialKey = Color::rgb255(172, 179, 188);
// Shared with outlineRadius, so a rounded field's outline follows the same corner as its fill.
constexpr double kRoundedFieldRadius = 5;
constexpr double kCaretWidth = 2;

struct PaintContext {
    RenderCanvas& canvas;
    // Built from the drawn size, not the model bounds.
    Rect bounds; // the view's own rect, origin 0
    const RenderedViewState& state;
};

using Painter = bool (*)(const ui::View&, PaintContext&);

// Callers may still change the break mode; the text field clips instead.
graphics::TextStyle oneLine(graphics::Font font, Color color, graphics::TextAlignment alignment) {
    graphics::TextStyle style{std::move(font), color, alignment};
    style.numberOfLines = 1;
    style.lineBreakMode = graphics::LineBreakMode::TruncateTail;
    return style;
}

bool paintNavigationBar(const ui::View& view, PaintContext& paint) {
    auto* bar = dynamic_cast<const ui::NavigationBar*>(&view);
    if (!bar)
        return false;
    // The bar's colour also fills the status bar above it.
    Rect area = paint.bounds;
    // The bar's top in screen points. Within half a point of the status bar height the area grows
    // upward by that amount: with top 20, the area starts at y −20 and is 20 points taller, so it
    // reaches the top of the screen.
    double top = paint.canvas.toScreen({0, 0}).y;
    if (std::abs(top - ui::Screen::StatusBarHeight) < 0.5)
        area = {area.x(), area.y() - top, area.width(), area.height() + top};
    paint.canvas.fill(area, bar->barTintColor().value_or(kDefaultBar));
    // A half-point hairline along the bar's bottom edge.
    paint.canvas.fill({0, paint.bounds.maxY() - 0.5, paint.bounds.width(), 0.5}, kBarHairline);
    return true;
}

bool paintTabBar(const ui::View& view, PaintContext& paint) {
    auto* bar = dynamic_cast<const ui::TabBar*>(&view);
    if (!bar)
        return false;
    // Untinted tab bars get no background, only the hairline along their top.
    if (bar->barTintColor())
        paint.canvas.fill(paint.bounds, *bar->barTintColor());
    paint.canvas.fill({0, 0, paint.bounds.width(), 0.5}, kBarHairline);
    return true;
}

void paintKey(RenderCanvas& canvas, const Rect& key, const std::string& label, Color fill, double fontSize) {
    // The same rounded key a point lower, drawn first, leaves a one-point shadow under the cap.
    canvas.fill(key.offsetBy(0, 1), kKeyShadow, 5);
    canvas.fill(key, fill, 5);
    canvas.drawTextCentredVertically(label,
                                     oneLine(graphics::Font("HelveticaNeue-Light", fontSize), Color::black(),
                                             graphics::TextAlignment::Center),
                                     key);
}

bool paintKeyboard(const ui::View& view, PaintContext& paint) {
    auto* keyboard = dynamic_cast<const ui::Keyboard*>(&view);
    if (!keyboard)
        return false;
    // The letter layout of the phone's keyboard; keys are not views, this is only their picture.
    static const std::array<std::string, 3> rows{"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    double width = paint.bounds.width();
    // Ten keys and eleven gaps fill the width: at 320 points each key is (320 − 66) / 10 = 25.4.
    double gap = 6, keyWidth = (width - gap * 11) / 10, keyHeight = 42, rowStep = 54;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::string& keys = rows[row];
        double rowWidth = static_cast<double>(keys.size()) * (keyWidth + gap) - gap;
        // Each row is centred: the nine-key row is 9 × 31.4 − 6 = 276.6 wide and starts at 21.7 on
        // a 320-point keyboard.
        double x = (width - rowWidth) / 2, y = 8 + rowStep * static_cast<double>(row);
        for (char key : keys) {
            paintKey(paint.canvas, {x, y, keyWidth, keyHeight}, std::string(1, key), kKeyCap, 22);
            x += keyWidth + gap;
        }
    }
    double y = 8 + rowStep * 3;
    // The bottom row's side keys are two keys and a gap wide, 56.8 at 320 points, leaving the
    // space bar 320 − 113.6 − 18 − 4 = 184.4.
    double sideKey = keyWidth * 2 + gap;
    paintKey(paint.canvas, {gap / 2 + 2, y, sideKey, keyHeight}, "123", kSpecialKey, 16);
    paintKey(paint.canvas, {sideKey + gap * 1.5 + 2, y, width - 2 * sideKey - gap * 3 - 4, keyHeight},
             "space", kKeyCap, 16);
    paintKey(paint.canvas, {width - sideKey - gap / 2 - 2, y, sideKey, keyHeight}, keyboard->returnKeyTitle(),
             kSpecialKey, 16);
    return true;
}

// Where one line of text of that width ends when it is set in the rect with that alignment: the
// insertion point after the text.
double textEndX(const Rect& rect, double textWidth, graphics::TextAlignment alignment) {
    switch (alignment) {
    case graphics::TextAlignment::Center:
        return rect.x() + (rect.width() + textWidth) / 2;
    case graphics::TextAlignment::Right:
        return rect.maxX();
    case graphics::TextAlignment::Left:
    case graphics::TextAlignment::Justified:
    case graphics::TextAlignment::Natural:
        break;
    }
    return rect.x() + textWidth;
}

bool paintTextField(const ui::View& view, PaintContext& paint) {
    auto* field = dynamic_cast<const ui::TextField*>(&view);
    if (!field)
        return false;
    double inset = 0;
    // The border style sets the background, the border and the text's horizontal inset: 7 points
    // for a rounded field, 3 for a line of 1 point or a bezel of 2.
    switch (field->borderStyle()) {
    case ui::TextFieldBorderStyle::RoundedRect:
        paint.canvas.fill(paint.bounds, Color::whiteColor(), kRoundedFieldRadius);
        paint.canvas.strokeInside(paint.bounds, kFieldBorder, 0.5, kRoundedFieldRadius);
        inset = 7;
        break;
    case ui::TextFieldBorderStyle::Line:
    case ui::TextFieldBorderStyle::Bezel:
        paint.canvas.strokeInside(paint.bounds, Color::black(),
                                  field->borderStyle() == ui::TextFieldBorderStyle::Line ? 1 : 2);
        inset = 3;
        break;
    case ui::TextFieldBorderStyle::None:
        break;
    }
    Rect textRect = paint.bounds.inset({0, inset, 0, inset});
    bool empty = field->text().empty();
    // The placeholder, in its grey, when the text is empty; otherwise the field's element text in
    // its text colour.
    std::string shown = empty ? field->placeholder() : field->elementText();
    Color color = empty ? kPlaceholder : field->textColor();
    auto style = oneLine(field->font(), color, field->textAlignment());
    style.lineBreakMode = graphics::LineBreakMode::Clip;
    paint.canvas.drawTextCentredVertically(shown, style, textRect);
    if (field->isEditing()) {
        double shownWidth =
            std::min(graphics::TextLayout::measure(shown, field->font()).width, textRect.width());
        double height = graphics::TextLayout::lineHeight(field->font());
        double border = std::max(0.0, field->layer().borderWidth());
        // After the text; in an empty field just before the placeholder, never over its first letter.
        double caretX = empty ? textEndX(textRect, shownWidth, style.alignment) - shownWidth - kCaretWidth - 1
                              : textEndX(textRect, shownWidth, style.alignment) + 1;
        // Kept inside the field's border at either edge.
        caretX = std::clamp(caretX, border, paint.bounds.maxX() - border - kCaretWidth);
        // As tall as one line of the field's font, centred in the field, in its tint.
        paint.canvas.fill({caretX, (paint.bounds.height() - height) / 2, kCaretWidth, height},
                          field->tintColor());
    }
    return true;
}

bool paintTextView(const ui::View& view, PaintContext& paint) {
    auto* textView = dynamic_cast<const ui::TextView*>(&view);
    if (!textView)
        return false;
    graphics::EdgeInsets inset = textView->textContainerInset();
    double padding = ui::TextView::LineFragmentPadding;
    graphics::Point offset = paint.state.boundsOrigin;
    // Moved by the bounds origin so scrolling moves the text. The width leaves out both insets and
    // the padding on both sides; the height stays the view's.
    Rect textRect{inset.left + padding - offset.x, inset.top - offset.y,
                  paint.bounds.width() - inset.left - inset.right - 2 * padding, paint.bounds.height()};
    cairo_save(paint.canvas.cairo());
    paint.canvas.clip(paint.bounds);
    paint.canvas.drawTextFromTop(textView->text(), textView->textStyle(), textRect);
    if (textView->isEditing()) {
        // The insertion point after the text, on its last line.
        Rect caret = graphics::TextLayout::insertionPointAfter(textView->text(), textView->textStyle(),
                                                               textRect.width());
        // The layout's caret is relative to the text rect; it is pushed one point right, but never
        // past the right edge.
        double x = std::min(textRect.x() + caret.x() + 1, paint.bounds.maxX() - kCaretWidth);
        paint.canvas.fill({x, textRect.y() + caret.y(), kCaretWidth, caret.height()}, textView->tintColor());
    }
    // Drops the clip set above, so it does not reach later drawing.
    cairo_restore(paint.canvas.cairo());
    return true;
}

Color barIconColor(const ui::Button& button, const ui::TabBar& bar) {
    // The button's tag is compared with the selected index, so each tab's tag is its position.
    bool selected = static_cast<std::size_t>(button.tag()) == bar.selectedIndex();
    return selected ? button.tintColor() : Color::midGrey();
}

// A tab: its icon above its title, both grey, or in the tint when selected.
void paintTabButton(const ui::Button& button, const ui::TabBar& bar, PaintContext& paint) {
    Color color = barIconColor(button, bar);
    if (auto image = button.currentImage()) {
        Size size = image->size();
        // Scaled to fit 30 points on the longer side, never enlarged: a 60×40 icon becomes 30×20,
        // set 4 points from the top and centred.
        double scale = std::min(1.0, 30 / std::max(size.width, size.height));
        Rect iconRect{(paint.bounds.width() - size.width * scale) / 2, 4, size.width * scale,
                      size.height * scale};
        paint.canvas.drawTemplateImage(*image, iconRect, color);
    }
    auto style = oneLine(button.font(), button.currentTitleColor(), graphics::TextAlignment::Center);
    // The title uses the button's own title colour, in a 14-point strip ending 3 points above the
    // bottom.
    paint.canvas.drawTextCentredVertically(button.currentTitle(), style,
                                           {0, paint.bounds.height() - 17, paint.bounds.width(), 14});
}

void paintBackChevron(RenderCanvas& canvas, const Rect& bounds, Color color) {
    cairo_t* cairo = canvas.cairo();
    double midY = bounds.height() / 2;
    cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha);
    cairo_set_line_width(cairo, 3);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    // A 3-point rounded stroke from (12, mid − 10) in to (2, mid) and back out to (12, mid + 10).
    cairo_move_to(cairo, 12, midY - 10);
    cairo_line_to(cairo, 2, midY);
    cairo_line_to(cairo, 12, midY + 10);
    cairo_stroke(cairo);
}

graphics::TextAlignment alignmentOf(ui::ContentHorizontalAlignment alignment) {
    switch (alignment) {
    case ui::ContentHorizontalAlignment::Left:
        return graphics::TextAlignment::Left;
    case ui::ContentHorizontalAlignment::Right:
        return graphics::TextAlignment::Right;
    // Any other alignment, fill included, centres the title.
    default:
        return graphics::TextAlignment::Center;
    }
}

bool paintButton(const ui::View& view, PaintContext& paint) {
    auto* button = dynamic_cast<const ui::Button*>(&view);
    if (!button)
        return false;
    auto parent = button->superview();
    // Tab bar buttons are drawn completely by the tab painter.
    if (auto* tabBar = dynamic_cast<const ui::TabBar*>(parent.get())) {
        paintTabButton(*button, *tabBar, paint);
        return true;
    }
    auto* navigationBar = dynamic_cast<const ui::NavigationBar*>(parent.get());
    Color titleColor = button->currentTitleColor();
    Rect content = paint.bounds;
    if (navigationBar && navigationBar->backButton().get() == button) {
        paintBackChevron(paint.canvas, paint.bounds, titleColor);
        // The title and image start 18 points in, clear of the chevron.
        content = content.inset({0, 18, 0, 0});
    }
    auto image = button->currentImage();
    bool system = button->buttonType() == ui::ButtonType::System;
    if (image && !image->isEmpty()) {
        Size size = image->size();
        Rect imageRect{(content.width() - size.width) / 2 + content.x(), (content.height() - size.height) / 2,
                       size.width, size.height};
        // Alone, centred, when there is no title, and always inside a navigation bar. System
        // buttons draw the image's shape in their tint; other types draw the image as it is.
        if (button->currentTitle().empty() || navigationBar) {
            if (system)
                paint.canvas.drawTemplateImage(*image, imageRect, button->tintColor());
            else
                paint.canvas.drawImage(*image, imageRect);
            return true;
        }
        // Image on the left of the title, the pair placed as the title alone would be.
        Rect left{content.x(), imageRect.y(), size.width, size.height};
        system ? paint.canvas.drawTemplateImage(*image, left, button->tintColor())
               : paint.canvas.drawImage(*image, left);
        content = content.inset({0, size.width + 4, 0, 0});
    }
    // Inside a navigation bar a button in the right half aligns its title right, others left.
    auto alignment = navigationBar ? (button->frame().x() > navigationBar->bounds().width() / 2
                                          ? graphics::TextAlignment::Right
                                          : graphics::TextAlignment::Left)
                                   : alignmentOf(button->contentHorizontalAlignment());
    paint.canvas.drawTextCentredVertically(button->currentTitle(),
                                           oneLine(button->font(), titleColor, alignment), content);
    return true;
}

bool paintImageView(const ui::View& view, PaintContext& paint) {
    auto* imageView = dynamic_cast<const ui::ImageView*>(&view);
    if (!imageView)
        return false;
    auto image = imageView->image();
    // Returns true even with no image, so no later painter takes the view.
    if (!image || image->isEmpty())
        return true;
    // The content mode's rect for the model size, stretched to the size being drawn mid-animation.
    Rect rect = imageView->imageRect();
    Size model = imageView->bounds().size;
    if (model.width > 0 && model.height > 0 && !(model == paint.bounds.size)) {
        double sx = paint.bounds.width() / model.width, sy = paint.bounds.height() / model.height;
        // A 100×50 model drawn at 200×50 turns an image rect of {10, 0, 80, 50} into {20, 0, 160,
        // 50}. A zero model size skips the stretch.
        rect = {rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy};
    }
    paint.canvas.drawImage(*image, rect);
    return true;
}

bool paintLabel(const ui::View& view, PaintContext& paint) {
    auto* label = dynamic_cast<const ui::Label*>(&view);
    if (!label)
        return false;
    // The label's own style, with lines beyond its height dropped.
    paint.canvas.drawTextCentredVertically(label->text(), label->textStyle(), paint.bounds);
    return true;
}

bool paintTableViewCell(const ui::View& view, PaintContext& paint) {
    auto* cell = dynamic_cast<const ui::TableViewCell*>(&view);
    if (!cell)
        return false;
    // Cell content is drawn under the subviews, at the drawn size.
    RenderTableCell::drawUnder(paint.canvas, *cell, paint.bounds.size);
    return true;
}

// Most specific classes first: a text field is a control, a text view a scroll view.
constexpr std::array<Painter, 9> kPainters{paintNavigationBar, paintTabBar,   paintKeyboard,
                                           paintTextField,     paintTextView, paintButton,
                                           paintImageView,     paintLabel,    paintTableViewCell};

} // namespace

bool RenderContent::draw(RenderCanvas& canvas, const ui::View& view, const RenderedViewState& state) {
    // Returns true whenever a painter matched, even if it drew nothing, and false when none
    // matched.
    PaintContext paint{canvas, {0, 0, state.size.width, state.size.height}, state};
    for (Painter painter : kPainters) {
        if (painter(view, paint))
            return true;
    }
    return false;
}

double RenderContent::outlineRadius(const ui::View& view) {
    double radius = view.layer().cornerRadius();
    auto* field = dynamic_cast<const ui::TextField*>(&view);
    // A rounded-rect field with no layer radius of its own reports the field's drawn corner radius
    // instead.
    if (radius <= 0 && field && field->borderStyle() == ui::TextFieldBorderStyle::RoundedRect)
        return kRoundedFieldRadius;
    return radius;
}

void RenderContent::drawOver(RenderCanvas& canvas, const ui::View& view, const RenderedViewState& state) {
    // Only table view cells draw anything in this pass.
    if (auto* cell = dynamic_cast<const ui::TableViewCell*>(&view))
        RenderTableCell::drawOver(canvas, *cell, state.size);
}

} // namespace device
