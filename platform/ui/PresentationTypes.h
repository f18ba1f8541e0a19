#pragma once

#include <cstdint>

namespace ui {

// How a presented screen is shown. Full screen and current context replace what they cover (the
// screens beneath get their disappear and appear calls); the "over" styles and alerts leave the
// screens beneath on show and send them nothing.
enum class ModalPresentationStyle { FullScreen, OverFullScreen, CurrentContext, OverCurrentContext };

// Edges of a screen's view that may extend under the navigation bar and the tab bar.
enum class RectEdge : std::uint32_t {
    None = 0,
    Top = 1u << 0,
    Left = 1u << 1,
    Bottom = 1u << 2,
    Right = 1u << 3,
    All = 0xF,
};

constexpr RectEdge operator|(RectEdge a, RectEdge b) {
    return static_cast<RectEdge>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool includes(RectEdge edges, RectEdge edge) {
    return (static_cast<std::uint32_t>(edges) & static_cast<std::uint32_t>(edge)) != 0;
}

} // namespace ui
