/*
 * Builds the signed-in tab bar from three navigation shells, Home, Messages and Me, in that order,
 * each with a title and icon. It keeps the Messages shell apart so loads can be sent to it before
 * its tab is shown.
 */
#include "shell/tvTabBarController.h"

#include "graphics/Image.h"
#include "profile/tvMeNavigationController.h"
#include "shell/tvHomeNavigationController.h"
#include "shell/tvMessagesTabNavigationController.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"

namespace {

void setTab(ui::ViewController& shell, const std::string& title, const std::string& imageName) {
    // A missing image leaves the tab with its title only.
    shell.setTabBarItem(ui::TabBarItem::create(title, graphics::Image::named(imageName)));
}

} // namespace

std::shared_ptr<tvTabBarController> tvTabBarController::create() {
    std::shared_ptr<tvTabBarController> controller(new tvTabBarController());
    controller->buildTabs();
    return controller;
}

void tvTabBarController::buildTabs() {
    auto home = tvHomeNavigationController::create();
    setTab(*home, "Home", "Home-Gray0.5x.png");

    auto messages = tvMessagesTabNavigationController::create();
    setTab(*messages, "Messages", "Messages-Gray0.5x.png");
    // Kept as a member so loadMessageData can reach the shell without searching the tab list.
    setMessagesController(messages);

    auto me = tvMeNavigationController::create();
    setTab(*me, "Me", "Me-Gray0.5x.png");

    setViewControllers({home, messages, me});
    tabBar()->setTintColor(graphics::Color::accent());
}

void tvTabBarController::loadMessageData() {
    if (m_messagesController)
        m_messagesController->loadData();
}

void tvTabBarController::viewDidLoad() {
    TabBarController::viewDidLoad();
    // The controller acts as its own tab delegate, set once the base view setup has run.
    setDelegate(weakAs<ui::TabBarControllerDelegate>());
}
