#pragma once

#include "ui/AnimationOptions.h"
#include "ui/AnimationRecord.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace ui {

class View;

// Runs view animation blocks: the changes made inside take effect at once and are recorded in the
// window's animation log; the completion is a timer on the main loop at the end. Main thread only.
class Animator {
public:
    // Runs `animations` inside an animation block; returns the block's number.
    static std::uint64_t animate(double duration, double delay, AnimationOptions options,
                                 const std::function<void()>& animations,
                                 std::function<void(bool)> completion);
    static void withoutAnimation(const std::function<void()>& changes);
    static bool isRecording();
    // Called by views when an animatable property changes.
    static void record(View& view, const std::string& property, AnimatedValue from, AnimatedValue to);

    // The latest end time of blocks whose completion has not run yet on the current main loop; none
    // when nothing is pending. The driver moves the clock there to let an action settle.
    static std::optional<double> pendingEndTime();
    static std::size_t pendingCount();
    // Forgets pending blocks (their timers belong to a loop being replaced).
    static void reset();
};

} // namespace ui
