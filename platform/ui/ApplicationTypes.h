/*
 * Declares the status-bar and orientation enums, a bit mask of orientations, and a constexpr test
 * that maps each orientation to its mask bit.
 */
#pragma once

#include <cstdint>

namespace ui {

enum class StatusBarStyle { Default, LightContent };

enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// A set of interface orientations, as an application delegate answers the supported-orientation query.
enum class InterfaceOrientationMask : std::uint32_t {
    Portrait = 1u << 1,
    PortraitUpsideDown = 1u << 2,
    // LandscapeLeft takes bit 4 and LandscapeRight bit 3; supports() uses the same assignment, so
    // the two must change together.
    LandscapeLeft = 1u << 4,
    LandscapeRight = 1u << 3,
    Landscape = (1u << 3) | (1u << 4),
    All = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
    AllButUpsideDown = (1u << 1) | (1u << 3) | (1u << 4),
};

constexpr bool supports(InterfaceOrientationMask mask, InterfaceOrientation orientation) {
    std::uint32_t bit = 0;
    switch (orientation) {
    case InterfaceOrientation::Portrait:
        bit = 1u << 1;
        break;
    case InterfaceOrientation::PortraitUpsideDown:
        bit = 1u << 2;
        break;
    case InterfaceOrientation::LandscapeLeft:
        bit = 1u << 4;
        break;
    case InterfaceOrientation::LandscapeRight:
        bit = 1u << 3;
        break;
    }
    // Example: AllButUpsideDown is 0b11010; Portrait's bit 0b10 is set, giving true, while
    // PortraitUpsideDown's bit 0b100 is not.
    return (static_cast<std::uint32_t>(mask) & bit) != 0;
}

} // namespace ui
