/*
 * Turns a window's animation log at one moment into per-view values. Each running record's time is
 * eased by its curve and interpolated between its from and to values. stateOf then lays those
 * values over a view's model values as the view is drawn.
 */
#include "device/RenderAnimationState.h"

#include "ui/AnimationLog.h"
#include "ui/View.h"

#include <algorithm>
#include <cmath>

namespace device {

namespace {

// The cubic Bézier timing curves of view animations, from (0,0) to (1,1) through two control points.
struct TimingCurve {
    // The two control points: x1 and x2 shape the time axis, y1 and y2 the progress axis.
    double x1, y1, x2, y2;

    // One coordinate of a cubic Bézier whose end points are 0 and 1: 3u²t·p1 + 3ut²·p2 + t³ with u
    // = 1 − t.
    static double bezier(double t, double p1, double p2) {
        double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    }

    // Each step halves the interval, leaving a width of 2⁻³⁰. For the symmetric ease-in-out curve,
    // x = 0.5 finds t = 0.5 and returns 0.5.
    double valueAt(double x) const {
        // x(t) is monotonic: bisection finds t to well under a pixel in 30 steps.
        double low = 0, high = 1;
        for (int i = 0; i < 30; ++i) {
            double mid = (low + high) / 2;
            (bezier(mid, x1, x2) < x ? low : high) = mid;
        }
        return bezier((low + high) / 2, y1, y2);
    }
};

// Before the start, or for a zero or negative duration, progress is 0 until the end time and 1
// from then on. Otherwise linear time is eased: begin 2, duration 0.5 and time 2.25 give linear
// 0.5 before the curve. Any curve other than linear, ease-in or ease-out takes ease-in-out.
double easedProgress(const ui::AnimationRecord& record, double time) {
    if (time <= record.beginTime() || record.duration <= 0)
        return time < record.endTime() ? 0 : 1;
    double linear = std::clamp((time - record.beginTime()) / record.duration, 0.0, 1.0);
    switch (ui::curveOf(record.options)) {
    case ui::AnimationOptions::CurveLinear:
        return linear;
    case ui::AnimationOptions::CurveEaseIn:
        return TimingCurve{0.42, 0, 1, 1}.valueAt(linear);
    case ui::AnimationOptions::CurveEaseOut:
        return TimingCurve{0, 0, 0.58, 1}.valueAt(linear);
    default:
        return TimingCurve{0.42, 0, 0.58, 1}.valueAt(linear);
    }
}

// Linear interpolation: t = 0 gives a and t = 1 gives b.
double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

// Component by component, so a growing frame moves its origin and size independently.
graphics::Rect mix(const graphics::Rect& a, const graphics::Rect& b, double t) {
    return {mix(a.x(), b.x(), t), mix(a.y(), b.y(), t), mix(a.width(), b.width(), t),
            mix(a.height(), b.height(), t)};
}

graphics::Color mix(const graphics::Color& a, const graphics::Color& b, double t) {
    return {mix(a.red, b.red, t), mix(a.green, b.green, t), mix(a.blue, b.blue, t), mix(a.alpha, b.alpha, t)};
}

graphics::AffineTransform mix(const graphics::AffineTransform& a, const graphics::AffineTransform& b,
                              double t) {
    return {mix(a.a, b.a, t), mix(a.b, b.b, t),   mix(a.c, b.c, t),
            mix(a.d, b.d, t), mix(a.tx, b.tx, t), mix(a.ty, b.ty, t)};
}

// Yields nothing unless both ends hold a T. The caller assigns that result, so a mismatched record
// clears any value an earlier record set for the same property.
template <typename T>
std::optional<T> between(const ui::AnimationRecord& record, double progress) {
    const T* from = std::get_if<T>(&record.from);
    const T* to = std::get_if<T>(&record.to);
    if (!from || !to)
        return std::nullopt;
    return mix(*from, *to, progress);
}

} // namespace

RenderAnimationState::RenderAnimationState(const ui::AnimationLog& log, double time) {
    // Oldest first, so a later animation of the same property wins.
    for (const auto& record : log.activeAt(time)) {
        // Records whose view is gone are skipped.
        auto view = record.view.lock();
        if (!view)
            continue;
        double progress = easedProgress(record, time);
        // Keyed by the view's address, valid only while this frame is drawn. The entry is made
        // even for a property name that matches none below, and that alone makes isAnimating true.
        AnimatedProperties& properties = m_values[view.get()];
        if (record.property == "frame")
            properties.frame = between<graphics::Rect>(record, progress);
        else if (record.property == "bounds")
            properties.bounds = between<graphics::Rect>(record, progress);
        else if (record.property == "alpha")
            properties.alpha = between<double>(record, progress);
        else if (record.property == "transform")
            properties.transform = between<graphics::AffineTransform>(record, progress);
        else if (record.property == "backgroundColor")
            properties.backgroundColor = between<graphics::Color>(record, progress);
    }
}

// Starts from the model values, and returns them unchanged for a view with no running animation.
RenderedViewState RenderAnimationState::stateOf(const ui::View& view) const {
    graphics::Rect bounds = view.bounds();
    RenderedViewState state{view.center(),    bounds.size,  bounds.origin,
                            view.transform(), view.alpha(), view.backgroundColor()};
    auto found = m_values.find(&view);
    if (found == m_values.end())
        return state;
    const AnimatedProperties& animated = found->second;
    if (animated.frame) {
        state.center = animated.frame->center();
        state.size = animated.frame->size;
    }
    // Applied after frame, so an animated bounds size wins over an animated frame size.
    if (animated.bounds) {
        state.size = animated.bounds->size;
        state.boundsOrigin = animated.bounds->origin;
    }
    state.alpha = animated.alpha.value_or(state.alpha);
    state.transform = animated.transform.value_or(state.transform);
    state.backgroundColor = animated.backgroundColor.value_or(state.backgroundColor);
    return state;
}

} // namespace device
