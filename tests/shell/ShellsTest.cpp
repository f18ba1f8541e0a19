/*
 * Checks that the tab bar controller builds three navigation shells (Home, Messages and Me) with
 * the expected tab items, root screens and accent-colored bars. It also checks that the modal
 * shell installs a close button that reports dismissal to its delegate. Each test makes fresh
 * controllers through the factory functions, so no state carries from one test to the next. One
 * helper checks bar appearance for any navigation shell. A recording delegate collects each
 * dismissed modal so tests can count and compare them.
 */
#include "home/SelectClassesViewController.h"
#include "messaging/MessagesViewController.h"
#include "profile/tvMeNavigationController.h"
#include "shell/tvHomeNavigationController.h"
#include "shell/tvMessagesTabNavigationController.h"
#include "shell/tvModalNavigationController.h"
#include "shell/tvTabBarController.h"

#include "foundation/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"

#include <gtest/gtest.h>

namespace {

// Checks the five bar properties that every shell shares, streaming the label into each failure
// message so a failing shell can be told apart from the others.
void expectShellBarLook(ui::NavigationController& shell, const std::string& which) {
    auto bar = shell.navigationBar();
    EXPECT_EQ(bar->barTintColor(), graphics::Color::accent()) << which;
    EXPECT_EQ(bar->tintColor(), graphics::Color::whiteColor()) << which;
    EXPECT_EQ(bar->titleTextAttributes().foregroundColor, graphics::Color::whiteColor()) << which;
    EXPECT_FALSE(bar->isTranslucent()) << which;
    EXPECT_EQ(bar->barStyle(), ui::BarStyle::Black) << which;
}

// Records each modal shell it is told was dismissed, in call order, so tests can assert both how
// many and which ones.
class ModalDelegate : public tvModalNavigationControllerDelegate {
public:
    void didDismissTvModalNavigationController(
        const std::shared_ptr<tvModalNavigationController>& shell) override {
        dismissed.push_back(shell);
    }
    std::vector<std::shared_ptr<tvModalNavigationController>> dismissed;
};

TEST(TabBarTest, ANewTabBarHasHomeMessagesAndMeWithHomeSelected) {
    auto tabBar = tvTabBarController::create();
    const auto& tabs = tabBar->viewControllers();
    // This uses ASSERT rather than EXPECT because the indexing of tabs[0] to tabs[2] below would
    // go out of range on a shorter list.
    ASSERT_EQ(tabs.size(), 3u);
    // Home and Me are checked only by type, while Messages must be the very object that the tab
    // bar exposes as messagesController.
    EXPECT_NE(std::dynamic_pointer_cast<tvHomeNavigationController>(tabs[0]), nullptr);
    EXPECT_EQ(tabs[1], tabBar->messagesController());
    EXPECT_NE(std::dynamic_pointer_cast<tvMeNavigationController>(tabs[2]), nullptr);

    std::vector<std::string> titles;
    for (const auto& tab : tabs) {
        titles.push_back(tab->tabBarItem()->title());
        EXPECT_NE(tab->tabBarItem()->image(), nullptr) << tab->tabBarItem()->title();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Home", "Messages", "Me"}));
    EXPECT_EQ(tabBar->selectedIndex(), 0u);
    EXPECT_EQ(tabBar->tabBar()->tintColor(), graphics::Color::accent());
}

TEST(TabBarTest, EachShellBuildsItsRootScreenWithoutLoadingIt) {
    auto tabBar = tvTabBarController::create();
    auto home = std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers()[0]);
    auto me = std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers()[2]);
    auto messages = tabBar->messagesController();

    auto homeScreen = std::dynamic_pointer_cast<SelectClassesViewController>(home->topViewController());
    ASSERT_NE(homeScreen, nullptr);
    EXPECT_EQ(homeScreen->title(), "Tavrin");
    // The home shell itself must be its root screen's delegate, so both are compared as the
    // delegate interface.
    EXPECT_EQ(homeScreen->delegate(), std::dynamic_pointer_cast<SelectClassesViewControllerDelegate>(home));
    EXPECT_EQ(messages->topViewController(), messages->mvc());
    EXPECT_EQ(messages->mvc()->title(), "Messages");
    EXPECT_EQ(me->topViewController()->title(), "My Profile");

    // The root screen objects exist, but none may have loaded its view yet; each failure names the
    // screen by its title.
    for (const auto& shell : {home, std::static_pointer_cast<ui::NavigationController>(messages), me})
        EXPECT_FALSE(shell->topViewController()->isViewLoaded()) << shell->topViewController()->title();
}

TEST(TabBarTest, EveryShellHasTheAccentBar) {
    auto tabBar = tvTabBarController::create();
    const char* names[] = {"Home", "Messages", "Me"};
    for (std::size_t i = 0; i < 3; ++i)
        expectShellBarLook(*std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers()[i]),
                           names[i]);

    auto delegate = std::make_shared<ModalDelegate>();
    auto modal = tvModalNavigationController::createWithRootViewControllerWithDelegate(
        ui::ViewController::create(), delegate);
    expectShellBarLook(*modal, "modal");
}

// The loadDataCount value on the messages screen counts how many loads arrived, so each route to
// it must add exactly one.
TEST(TabBarTest, LoadDataReachesTheMessagesScreenOncePerSend) {
    auto tabBar = tvTabBarController::create();
    auto screen = tabBar->messagesController()->mvc();
    EXPECT_EQ(screen->loadDataCount(), 0u);
    // The direct call moves the count from 0 to 1, and the tab bar's loadMessageData then moves it
    // to 2.
    tabBar->messagesController()->loadData();
    EXPECT_EQ(screen->loadDataCount(), 1u);
    tabBar->loadMessageData();
    EXPECT_EQ(screen->loadDataCount(), 2u);
    // Loading must not swap in a new messages screen.
    EXPECT_EQ(tabBar->messagesController()->mvc(), screen);
}

TEST(TabBarTest, TheHomeShellOnlyLogsASelectedClass) {
    auto home = tvHomeNavigationController::create();
    // Log lines are captured while this object lives; with a null sender, the class name must be
    // the only line logged.
    foundation::LogCapture log;
    home->selectClassesViewControllerDidSelectClass(nullptr, "CSE 142");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"CSE 142"}));
}

TEST(ModalShellTest, RootShowsTheCloseImageAndNoBackButton) {
    auto root = ui::ViewController::create();
    auto delegate = std::make_shared<ModalDelegate>();
    auto modal = tvModalNavigationController::createWithRootViewControllerWithDelegate(root, delegate);
    EXPECT_EQ(modal->topViewController(), root);
    EXPECT_EQ(modal->modalDelegate(), delegate);
    // A modal root has no back button, and the close button on the right takes its place.
    EXPECT_TRUE(root->navigationItem()->hidesBackButton());
    auto close = root->navigationItem()->rightBarButtonItem();
    ASSERT_NE(close, nullptr);
    ASSERT_NE(close->image(), nullptr);
    EXPECT_EQ(close->style(), ui::BarButtonItemStyle::Done);
    // The close button has to carry an image, the Done style and the "didCancel" action name.
    EXPECT_EQ(close->action(), "didCancel");
}

TEST(ModalShellTest, CloseReportsToTheDelegateAndDoesNothingWhenItIsGone) {
    auto root = ui::ViewController::create();
    auto delegate = std::make_shared<ModalDelegate>();
    auto modal = tvModalNavigationController::createWithRootViewControllerWithDelegate(root, delegate);
    // Sending the close button's action should report this modal to the delegate exactly once.
    root->navigationItem()->rightBarButtonItem()->sendAction();
    ASSERT_EQ(delegate->dismissed.size(), 1u);
    EXPECT_EQ(delegate->dismissed[0], modal);

    // After the test drops its only reference, modalDelegate reads null, which shows the shell
    // does not keep its delegate alive. The second sendAction must then finish with no delegate to
    // call.
    delegate.reset();
    EXPECT_EQ(modal->modalDelegate(), nullptr);
    root->navigationItem()->rightBarButtonItem()->sendAction();
}

} // namespace
