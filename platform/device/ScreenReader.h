#pragma once

#include "device/Element.h"

#include <memory>
#include <vector>

namespace ui {
class View;
class Window;
} // namespace ui

namespace device {

// Reads what is visible in a window. Visible means: in the window or a presented screen, not hidden
// (itself or above), not fully transparent, inside the screen and the clipping views above it, and not
// covered by a screen presented over it or by the keyboard. Screen order is top to bottom, then left
// to right.
class ScreenReader {
public:
    explicit ScreenReader(const ui::Window& window);

    // Views that are elements of their own, in screen order.
    const std::vector<Element>& elements() const { return m_elements; }
    // Every visible view (elements or not) with its visible frame, in screen order.
    const std::vector<Element>& views() const { return m_views; }
    // The text of the screen, one element a line.
    std::string describe() const;

private:
    struct Cover {
        std::size_t layer;
        graphics::Rect rect;
    };
    void walk(const std::shared_ptr<ui::View>& view, graphics::Rect clip, std::size_t layer);
    bool covered(const graphics::Rect& rect, std::size_t layer) const;

    std::vector<Cover> m_covers;
    std::vector<Element> m_elements;
    std::vector<Element> m_views;
};

} // namespace device
