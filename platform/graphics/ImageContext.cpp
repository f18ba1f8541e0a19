/*
 * Offscreen drawing canvas that owns a Cairo ARGB32 surface and a context scaled so that
 * user-space units are points. Drawing calls do nothing once end() has released both objects.
 * image() copies the pixels out, so the canvas can keep drawing after a snapshot is taken.
 */
#include "graphics/ImageContext.h"

#include "graphics/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {

int pixelsFor(double points, double scale) {
    if (!std::isfinite(points) || points <= 0)
        return 0;
    // Rounds up so the drawing is fully covered: 10.2 points at scale 2 gives 21 pixels. The cap
    // is Image::kMaximumSide.
    return static_cast<int>(std::min<double>(std::ceil(points * scale), Image::kMaximumSide));
}

} // namespace

std::unique_ptr<ImageContext> ImageContext::begin(Size size, bool opaque, double scale) {
    return std::make_unique<ImageContext>(size, opaque, scale);
}

ImageContext::ImageContext(Size size, bool opaque, double scale)
    : m_size(size), m_scale(std::isfinite(scale) && scale > 0 ? scale : 1) {
    int width = pixelsFor(size.width, m_scale);
    int height = pixelsFor(size.height, m_scale);
    // A zero side makes both sides zero, so the surface is 0 × 0 and drawing onto it covers
    // nothing.
    if (width == 0 || height == 0)
        width = height = 0;
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_cairo = cairo_create(m_surface);
    // All later drawing coordinates are in points; the scale maps them to pixels.
    cairo_scale(m_cairo, m_scale, m_scale);
    if (opaque) {
        cairo_set_source_rgb(m_cairo, 0, 0, 0);
        // An opaque canvas starts painted black instead of transparent.
        cairo_paint(m_cairo);
    }
}

ImageContext::~ImageContext() {
    end();
}

void ImageContext::fill(const Rect& rect, Color color) {
    // After end() the context is null, so fill quietly does nothing.
    if (!m_cairo)
        return;
    cairo_set_source_rgba(m_cairo, color.red, color.green, color.blue, color.alpha);
    cairo_rectangle(m_cairo, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(m_cairo);
}

Size ImageContext::measureText(const std::string& text, const Font& font) const {
    return TextLayout::measure(text, font);
}

void ImageContext::drawText(const std::string& text, Point point, const Font& font, Color color) {
    if (!m_cairo)
        return;
    TextStyle style{font, color};
    style.lineBreakMode = LineBreakMode::Clip;
    TextLayout::draw(m_cairo, text, style, Rect(point, {0, 0}));
}

void ImageContext::drawImage(const Image& image, const Rect& rect) {
    if (m_cairo)
        image.drawInRect(m_cairo, rect);
}

std::shared_ptr<Image> ImageContext::image() const {
    // Once ended there is no surface, and fromSurface(nullptr) gives an empty image.
    if (!m_surface)
        return Image::fromSurface(nullptr, m_scale);
    // Flushing makes pending drawing visible before the pixels are copied.
    cairo_surface_flush(m_surface);
    return Image::fromSurface(m_surface, m_scale);
}

void ImageContext::end() {
    if (m_cairo)
        cairo_destroy(m_cairo);
    if (m_surface)
        cairo_surface_destroy(m_surface);
    // Resetting both pointers makes end() safe to call again, which the destructor relies on after
    // an explicit end().
    m_cairo = nullptr;
    m_surface = nullptr;
}

} // namespace graphics
