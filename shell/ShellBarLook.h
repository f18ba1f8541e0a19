#pragma once

namespace ui {
class NavigationController;
}

// The look every navigation shell gives its bar: accent background, white buttons and title, opaque,
// black style.
class ShellBarLook {
public:
    static void apply(ui::NavigationController& shell);
};
