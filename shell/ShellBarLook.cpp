/*
 * Styles the given shell's navigation bar. It changes only the foreground colour of the bar's
 * current title attributes, so every other title attribute is kept.
 */
#include "shell/ShellBarLook.h"

#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"

void ShellBarLook::apply(ui::NavigationController& shell) {
    auto bar = shell.navigationBar();
    bar->setBarTintColor(graphics::Color::accent());
    bar->setTintColor(graphics::Color::whiteColor());
    ui::TextAttributes title = bar->titleTextAttributes();
    title.foregroundColor = graphics::Color::whiteColor();
    bar->setTitleTextAttributes(title);
    bar->setTranslucent(false);
    bar->setBarStyle(ui::BarStyle::Black);
}
