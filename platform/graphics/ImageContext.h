#pragma once

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Geometry.h"
#include "graphics/Image.h"

#include <cairo.h>

#include <memory>
#include <string>

namespace graphics {

// An offscreen canvas to draw a picture into, in points: begin with a size, an opaque flag and a scale
// (pixels per point), draw, take the image, end. Ends by itself when destroyed. A canvas of zero size
// draws nothing and gives an empty image.
class ImageContext {
public:
    static std::unique_ptr<ImageContext> begin(Size size, bool opaque, double scale);
    ImageContext(Size size, bool opaque, double scale);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    Size size() const { return m_size; }
    double scale() const { return m_scale; }

    void fill(const Rect& rect, Color color);
    // The size of a text on one line in a font: what drawText at a point will cover.
    Size measureText(const std::string& text, const Font& font) const;
    // Draws one line of text with the top-left corner of its line box at point.
    void drawText(const std::string& text, Point point, const Font& font, Color color);
    void drawImage(const Image& image, const Rect& rect);

    // The picture drawn so far (empty once ended).
    std::shared_ptr<Image> image() const;
    void end();
    bool isEnded() const { return m_cairo == nullptr; }

    // For drawing that the methods above do not cover; nullptr once ended.
    cairo_t* cairo() const { return m_cairo; }

private:
    Size m_size;
    double m_scale;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cairo = nullptr;
};

} // namespace graphics
