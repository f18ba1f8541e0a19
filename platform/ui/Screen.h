#pragma once

#include "graphics/Geometry.h"

namespace ui {

// The phone's screen: 375 × 667 points at scale 2 unless the device says otherwise.
class Screen {
public:
    static Screen& main();

    graphics::Rect bounds() const { return {0, 0, m_size.width, m_size.height}; }
    double scale() const { return m_scale; }
    void setSize(graphics::Size size) { m_size = size; }
    void setScale(double scale) { m_scale = scale; }

    static constexpr double StatusBarHeight = 20;

private:
    graphics::Size m_size{375, 667};
    double m_scale = 2;
};

} // namespace ui
