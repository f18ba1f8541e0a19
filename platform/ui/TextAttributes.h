#pragma once

#include "graphics/Color.h"
#include "graphics/Font.h"

#include <optional>

namespace ui {

// The attributes of a bar's title text.
struct TextAttributes {
    std::optional<graphics::Color> foregroundColor;
    std::optional<graphics::Font> font;
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

} // namespace ui
