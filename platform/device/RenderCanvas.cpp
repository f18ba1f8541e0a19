/*
 * Wraps one Cairo context with point-based drawing for the renderer. fill, strokeInside and clip
 * all build their shape through roundedRectPath in the context's current user space. toScreen and
 * isVisible only read the context's transform and clip.
 */
#include "device/RenderCanvas.h"

#include "graphics/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace device {

// The radius is capped at half the shorter side: a 40×20 rect with radius 15 gets radius 10, a
// pill. A radius of zero or less gives a plain rectangle.
void RenderCanvas::roundedRectPath(const graphics::Rect& rect, double radius) {
    radius = std::min({radius, rect.width() / 2, rect.height() / 2});
    if (radius <= 0) {
        cairo_rectangle(m_cairo, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    double left = rect.minX(), top = rect.minY(), right = rect.maxX(), bottom = rect.maxY();
    // A new sub-path keeps a stray line from joining the current point to the first arc. The
    // corners then run clockwise from the top right.
    cairo_new_sub_path(m_cairo);
    cairo_arc(m_cairo, right - radius, top + radius, radius, -M_PI / 2, 0);
    cairo_arc(m_cairo, right - radius, bottom - radius, radius, 0, M_PI / 2);
    cairo_arc(m_cairo, left + radius, bottom - radius, radius, M_PI / 2, M_PI);
    cairo_arc(m_cairo, left + radius, top + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(m_cairo);
}

void RenderCanvas::fill(const graphics::Rect& rect, graphics::Color color, double cornerRadius) {
    // A clear colour or an empty rect draws nothing.
    if (color.isClear() || rect.isEmpty())
        return;
    cairo_set_source_rgba(m_cairo, color.red, color.green, color.blue, color.alpha);
    roundedRectPath(rect, cornerRadius);
    cairo_fill(m_cairo);
}

void RenderCanvas::strokeInside(const graphics::Rect& rect, graphics::Color color, double width,
                                double cornerRadius) {
    if (color.isClear() || width <= 0 || rect.isEmpty())
        return;
    // The line is centred on a rect inset by half its width, so all of it falls inside. The corner
    // radius shrinks by the same amount so the outer edge keeps the original corner: width 2 and
    // radius 5 stroke a radius-4 path.
    double half = width / 2;
    graphics::Rect inset = rect.inset({half, half, half, half});
    cairo_set_source_rgba(m_cairo, color.red, color.green, color.blue, color.alpha);
    cairo_set_line_width(m_cairo, width);
    roundedRectPath(inset, std::max(0.0, cornerRadius - half));
    cairo_stroke(m_cairo);
}

void RenderCanvas::clip(const graphics::Rect& rect, double cornerRadius) {
    roundedRectPath(rect, cornerRadius);
    // Cairo intersects this with the existing clip, so callers bracket it with save and restore,
    // as the text view painter does.
    cairo_clip(m_cairo);
}

void RenderCanvas::drawImage(const graphics::Image& image, const graphics::Rect& rect) {
    image.drawInRect(m_cairo, rect);
}

void RenderCanvas::drawTemplateImage(const graphics::Image& image, const graphics::Rect& rect,
                                     graphics::Color color) {
    if (image.isEmpty() || rect.isEmpty())
        return;
    // The source colour is painted through the image's alpha. The scale maps image pixels onto
    // rect, so a 60-pixel image in a 30-point rect is scaled by 0.5. Restore undoes the translate,
    // the scale and the source.
    cairo_save(m_cairo);
    cairo_set_source_rgba(m_cairo, color.red, color.green, color.blue, color.alpha);
    cairo_translate(m_cairo, rect.x(), rect.y());
    cairo_scale(m_cairo, rect.width() / image.pixelWidth(), rect.height() / image.pixelHeight());
    cairo_mask_surface(m_cairo, image.surface(), 0, 0);
    cairo_restore(m_cairo);
}

void RenderCanvas::drawTextCentredVertically(const std::string& text, graphics::TextStyle style,
                                             const graphics::Rect& rect) {
    if (text.empty() || rect.width() <= 0)
        return;
    // As many lines as the height holds, at least one: the last one kept is truncated or clipped.
    double line = graphics::TextLayout::lineHeight(style.font);
    // The 0.01 keeps a height that is a whole number of lines despite rounding: 39.9 over a
    // 20-point line gives 2.005, so two lines. Zero lines, meaning no limit, is capped too.
    int fitting = std::max(1, static_cast<int>(std::floor(rect.height() / line + 0.01)));
    if (style.numberOfLines == 0 || style.numberOfLines > fitting)
        style.numberOfLines = fitting;
    graphics::Size size = graphics::TextLayout::sizeThatFits(text, style, rect.width());
    // The rect is as tall as the laid-out text. When a single line is taller than rect, the offset
    // goes negative and the line overhangs both edges equally.
    graphics::Rect placed{rect.x(), rect.y() + (rect.height() - size.height) / 2, rect.width(), size.height};
    graphics::TextLayout::draw(m_cairo, text, style, placed);
}

void RenderCanvas::drawTextFromTop(const std::string& text, const graphics::TextStyle& style,
                                   const graphics::Rect& rect) {
    // No line cap and no centring: the style's own line limit holds.
    if (!text.empty() && rect.width() > 0)
        graphics::TextLayout::draw(m_cairo, text, style, rect);
}

graphics::Point RenderCanvas::toScreen(graphics::Point point) const {
    // Cairo gives device pixels, which the scale turns into points: at scale 2, pixel (100, 40) is
    // point (50, 20).
    cairo_user_to_device(m_cairo, &point.x, &point.y);
    return {point.x / m_scale, point.y / m_scale};
}

bool RenderCanvas::isVisible(const graphics::Rect& rect) const {
    double x1, y1, x2, y2;
    // The clip extents come back in user space, the same space as rect.
    cairo_clip_extents(m_cairo, &x1, &y1, &x2, &y2);
    return rect.intersects({x1, y1, x2 - x1, y2 - y1});
}

} // namespace device
