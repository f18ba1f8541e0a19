#pragma once

#include <cstdint>

namespace ui {

// Options of a view animation; combine with |. The renderer reads the curve and the transition when
// it draws a frame in the middle of an animation.
enum class AnimationOptions : std::uint32_t {
    None = 0,
    AllowUserInteraction = 1u << 1,
    BeginFromCurrentState = 1u << 2,
    CurveEaseInOut = 0,
    CurveEaseIn = 1u << 16,
    CurveEaseOut = 2u << 16,
    CurveLinear = 3u << 16,
    TransitionNone = 0,
    TransitionFlipFromLeft = 1u << 20,
    TransitionFlipFromRight = 2u << 20,
    TransitionCurlUp = 3u << 20,
    TransitionCurlDown = 4u << 20,
    TransitionCrossDissolve = 5u << 20,
    TransitionFlipFromTop = 6u << 20,
    TransitionFlipFromBottom = 7u << 20,
};

constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b) {
    return static_cast<AnimationOptions>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr AnimationOptions curveOf(AnimationOptions options) {
    return static_cast<AnimationOptions>(static_cast<std::uint32_t>(options) & (7u << 16));
}
constexpr AnimationOptions transitionOf(AnimationOptions options) {
    return static_cast<AnimationOptions>(static_cast<std::uint32_t>(options) & (7u << 20));
}

} // namespace ui
