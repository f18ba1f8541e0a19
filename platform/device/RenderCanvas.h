#pragma once

#include "graphics/Color.h"
#include "graphics/Geometry.h"
#include "graphics/Image.h"
#include "graphics/TextStyle.h"

#include <cairo.h>

#include <string>

namespace device {

// The drawing operations the renderer needs, in points, over one Cairo context.
class RenderCanvas {
public:
    // `scale` is the pixels per point of the surface under the context.
    RenderCanvas(cairo_t* cairo, double scale) : m_cairo(cairo), m_scale(scale) {}

    cairo_t* cairo() const { return m_cairo; }
    // A point of the current user space in screen points.
    graphics::Point toScreen(graphics::Point point) const;

    void fill(const graphics::Rect& rect, graphics::Color color, double cornerRadius = 0);
    // A border inside the rect's edge, as a layer draws it.
    void strokeInside(const graphics::Rect& rect, graphics::Color color, double width,
                      double cornerRadius = 0);
    void clip(const graphics::Rect& rect, double cornerRadius = 0);
    void drawImage(const graphics::Image& image, const graphics::Rect& rect);
    // The image's shape (its alpha) filled with one colour: icons in bars and system buttons.
    void drawTemplateImage(const graphics::Image& image, const graphics::Rect& rect, graphics::Color color);
    // Text laid out in rect's width and centred vertically in it; lines that do not fit are dropped.
    void drawTextCentredVertically(const std::string& text, graphics::TextStyle style,
                                   const graphics::Rect& rect);
    // Text from the top of rect (text views).
    void drawTextFromTop(const std::string& text, const graphics::TextStyle& style,
                         const graphics::Rect& rect);
    // Whether any of rect (in user space) can still be seen through the clip.
    bool isVisible(const graphics::Rect& rect) const;

private:
    void roundedRectPath(const graphics::Rect& rect, double radius);

    cairo_t* m_cairo;
    double m_scale;
};

} // namespace device
