#pragma once

#include "graphics/Color.h"

#include <optional>
#include <string>

namespace ui {

// Per-class defaults given to instances made afterwards (the phone's appearance proxies), e.g.
// `ui::TextField::appearance().setTintColor(accent)`. Application-wide state: the device resets it
// between launches.
class Appearance {
public:
    static Appearance& forClass(const std::string& className);
    static void resetAll();

    std::optional<graphics::Color> tintColor() const { return m_tintColor; }
    void setTintColor(graphics::Color color) { m_tintColor = color; }
    std::optional<graphics::Color> barTintColor() const { return m_barTintColor; }
    void setBarTintColor(graphics::Color color) { m_barTintColor = color; }

private:
    std::optional<graphics::Color> m_tintColor;
    std::optional<graphics::Color> m_barTintColor;
};

} // namespace ui
