#pragma once

#include "graphics/Geometry.h"

#include <memory>
#include <string>

namespace ui {
class View;
}

namespace device {

// One visible element of the screen as the driver sees it: its kind ("label", "button", "field",
// "text", "title", "back", "bar button", "tab", "alert", "message", "action", "image", "view", and
// "cell" or "header" from tables), its whole stored text and where it shows.
struct Element {
    std::string kind;
    std::string text;
    std::string hint;       // a field's placeholder
    std::string identifier; // the outlet or id from its interface file
    std::string accessibilityLabel;
    graphics::Rect frame; // the visible part, in the window's coordinates
    std::weak_ptr<ui::View> view;

    // "button: Sign In", "field: (Password)" for an empty field with a placeholder.
    std::string describe() const;
};

} // namespace device
