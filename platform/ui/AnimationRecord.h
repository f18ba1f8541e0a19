#pragma once

#include "graphics/Color.h"
#include "graphics/Geometry.h"
#include "ui/AnimationOptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace ui {

class View;

using AnimatedValue =
    std::variant<double, graphics::Rect, graphics::Point, graphics::AffineTransform, graphics::Color>;

// One property change made inside a view animation: the final value is in place at once; the record
// tells the renderer how to draw the frames in between. Properties: "frame", "bounds", "alpha",
// "transform", "backgroundColor".
struct AnimationRecord {
    std::weak_ptr<View> view;
    std::string property;
    AnimatedValue from;
    AnimatedValue to;
    double startTime = 0; // clock time when the animation was started (the delay runs from here)
    double duration = 0;
    double delay = 0;
    AnimationOptions options = AnimationOptions::None;
    std::uint64_t animation = 0; // the animation block the change belongs to

    double beginTime() const { return startTime + delay; }
    double endTime() const { return startTime + delay + duration; }
};

} // namespace ui
