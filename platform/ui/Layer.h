#pragma once

#include "graphics/Color.h"

namespace ui {

// The drawing properties of a view beyond its colours: border and rounded corners. Held by value in
// each view; the renderer reads it.
class Layer {
public:
    graphics::Color borderColor() const { return m_borderColor; }
    void setBorderColor(graphics::Color color) { m_borderColor = color; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks) { m_masksToBounds = masks; }

private:
    graphics::Color m_borderColor = graphics::Color::black();
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
    bool m_masksToBounds = false;
};

} // namespace ui
