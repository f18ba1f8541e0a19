#pragma once

#include <cstdint>

namespace ui {

// The events a control sends actions for; combine with |.
enum class ControlEvents : std::uint32_t {
    None = 0,
    TouchDown = 1u << 0,
    TouchUpInside = 1u << 6,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllEditingEvents = (1u << 16) | (1u << 17) | (1u << 18) | (1u << 19),
    AllEvents = 0xFFFFFFFFu,
};

constexpr ControlEvents operator|(ControlEvents a, ControlEvents b) {
    return static_cast<ControlEvents>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool intersects(ControlEvents a, ControlEvents b) {
    return (static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b)) != 0;
}

// The state a control's per-state values (titles, colours, images) are kept for. A disabled, selected
// or highlighted control falls back to the normal value when it has none of its own.
enum class ControlState { Normal, Highlighted, Disabled, Selected };

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };

} // namespace ui
