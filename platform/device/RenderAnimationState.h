#pragma once

#include "graphics/Color.h"
#include "graphics/Geometry.h"

#include <optional>
#include <unordered_map>

namespace ui {
class AnimationLog;
class View;
} // namespace ui

namespace device {

// Where a view is and how it looks in one drawn frame: its model values, or the values in between
// when an animation recorded in the window's log is running at the frame's time.
struct RenderedViewState {
    graphics::Point center;
    graphics::Size size;
    graphics::Point boundsOrigin;
    graphics::AffineTransform transform;
    double alpha = 1;
    graphics::Color backgroundColor;
};

// The animated values of one frame, looked up per view while the tree is drawn.
class RenderAnimationState {
public:
    // Collects the records of the log that are running at `time`.
    RenderAnimationState(const ui::AnimationLog& log, double time);

    RenderedViewState stateOf(const ui::View& view) const;
    bool isAnimating() const { return !m_values.empty(); }

private:
    struct AnimatedProperties {
        std::optional<graphics::Rect> frame;
        std::optional<graphics::Rect> bounds;
        std::optional<double> alpha;
        std::optional<graphics::AffineTransform> transform;
        std::optional<graphics::Color> backgroundColor;
    };

    std::unordered_map<const ui::View*, AnimatedProperties> m_values;
};

} // namespace device
