#pragma once

#include "graphics/Image.h"

#include <cairo.h>

#include <filesystem>
#include <memory>

namespace ui {
class View;
class Window;
} // namespace ui

namespace device {

class RenderAnimationState;
class RenderCanvas;
struct RenderedViewState;

// Draws a window's view tree as the phone's screen shows it: the window's size at the device scale
// (pixels per point), the status bar on top. A frame may be drawn at any clock time: the animations
// running then (in the window's animation log) are drawn at their in-between values.
class Renderer {
public:
    explicit Renderer(double scale = 2);

    double scale() const { return m_scale; }

    // The screen at `time` on the main clock.
    std::shared_ptr<graphics::Image> render(const ui::Window& window, double time) const;
    // The screen now.
    std::shared_ptr<graphics::Image> render(const ui::Window& window) const;
    // Draws into a context whose user space is in pixels (an SDL surface, a benchmark's surface).
    void draw(cairo_t* cairo, const ui::Window& window, double time) const;
    // The screen now, saved as a PNG file; false (and a log line) when it cannot be written.
    bool writePng(const ui::Window& window, const std::filesystem::path& path) const;

private:
    void drawView(RenderCanvas& canvas, const ui::View& view, const RenderAnimationState& animation) const;
    void drawLayerAndContent(RenderCanvas& canvas, const ui::View& view, const RenderedViewState& state,
                             const RenderAnimationState& animation) const;
    void drawStatusBar(cairo_t* cairo, double width) const;

    double m_scale;
};

} // namespace device
