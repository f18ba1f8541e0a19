/*
 * Holds a colour as four doubles from 0 to 1, with constexpr makers from 0–255 integers or from
 * one grey level, and the system's named colours built from them.
 */
#pragma once

#include <cstdint>

namespace graphics {

// An RGBA colour with components from 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    // Divides each integer by 255.0, so rgb255(255, 0, 51) gives red 1, green 0 and blue 0.2;
    // alpha is taken as it is, already from 0 to 1.
    static constexpr Color rgb255(int r, int g, int b, double a = 1.0) {
        return {r / 255.0, g / 255.0, b / 255.0, a};
    }
    // One level w for all three components: white(0.5) is what gray() returns.
    static constexpr Color white(double w, double a = 1.0) { return {w, w, w, a}; }

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color whiteColor() { return {1, 1, 1, 1}; }
    // The system's named colours.
    static constexpr Color accent() { return rgb255(128, 91, 160); }
    static constexpr Color lightGrey() { return rgb255(216, 216, 216); }
    static constexpr Color midGrey() { return rgb255(165, 163, 163); }
    // The -Gray colours are levels from white() and the -Grey ones integer components, so
    // lightGrey's 216/255 is about 0.847 while lightGray is 2/3.
    static constexpr Color darkGray() { return white(1.0 / 3.0); }
    static constexpr Color lightGray() { return white(2.0 / 3.0); }
    static constexpr Color gray() { return white(0.5); }

    constexpr Color withAlpha(double a) const { return {red, green, blue, a}; }
    // Any alpha at or below 0 counts as clear, a negative one included.
    bool isClear() const { return alpha <= 0; }

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace graphics
