/*
 * Checks the order of view controller lifecycle calls for the window root, navigation push and
 * pop, tab switches, modal presentation and dismissal, and root replacement. Every
 * `RecordingScreen` writes its events into one shared `Journal`, so the test reads a single
 * ordered string across all screens. Events that are sent at once are checked before
 * `fixture.settle()`, and the did-events are checked after it. Some tests use a screen's `inside`
 * hook to look at navigation state at the moment an event fires. Others drop their last strong
 * reference to a screen to show that its container releases it.
 */
#include "TestScreens.h"
#include "foundation/Log.h"
#include "support/DeviceFixture.h"
#include "ui/AlertController.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    DeviceFixture fixture;
    // One journal is shared by every screen in a test, which keeps the calls of different screens
    // in a single order.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    std::shared_ptr<RecordingScreen> screen(const std::string& name) {
        return RecordingScreen::create(name, journal);
    }
};

TEST_F(LifecycleTest, TheWindowShowsItsRootOnTheNextTurnOfTheLoop) {
    auto root = screen("A");
    auto window = ui::Window::create({0, 0, 375, 667});
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // `makeKeyAndVisible` does not load the root's view. Loading and the appearance calls wait for
    // the run loop.
    EXPECT_FALSE(root->isViewLoaded());
    fixture.device().runLoop().runUntilIdle();
    EXPECT_EQ(journal->text(), "A.viewDidLoad, A.willAppear, A.didAppear");
    EXPECT_EQ(root->view()->window(), window);
}

TEST_F(LifecycleTest, PushLoadsTheNewScreenBeforeItsItemIsOnTopThenSendsAppearanceCalls) {
    auto a = screen("A");
    auto navigation = ui::NavigationController::createWithRootViewController(a);
    fixture.showWindow(navigation);
    journal->clear();

    auto b = screen("B");
    std::string topItemTitleWhenLoaded;
    // The hook runs inside B's `viewDidLoad`, so it sees the navigation bar at that moment.
    b->inside = [&](const std::string& event) {
        if (event == "viewDidLoad")
            topItemTitleWhenLoaded = navigation->navigationBar()->topItem()->title();
    };
    navigation->pushViewControllerAnimated(b, true);
    // The load and both will-calls happen during the push itself. The did-calls arrive only once
    // the animation settles.
    EXPECT_EQ(journal->text(), "B.viewDidLoad, A.willDisappear, B.willAppear");
    fixture.settle();
    EXPECT_EQ(journal->text(), "B.viewDidLoad, A.willDisappear, B.willAppear, A.didDisappear, B.didAppear");
    // While B loads, A's item is still the bar's top item.
    EXPECT_EQ(topItemTitleWhenLoaded, "A");
    EXPECT_EQ(navigation->navigationBar()->topItem(), b->navigationItem());
    EXPECT_EQ(b->navigationController(), navigation);
    // After the push, A's view is out of the window.
    EXPECT_FALSE(a->view()->window());
}

TEST_F(LifecycleTest, PopTakesTheScreenOutOfTheStackBeforeItsWillDisappearAndReleasesIt) {
    auto a = screen("A");
    auto navigation = ui::NavigationController::createWithRootViewController(a);
    fixture.showWindow(navigation);
    auto b = screen("B");
    navigation->pushViewControllerAnimated(b, true);
    fixture.settle();
    journal->clear();

    bool stillListed = true;
    bool hadNavigationController = false;
    std::string topItemWhenRevealed;
    // A raw pointer lets the hook identify B without owning it. Capturing `b` itself would keep B
    // alive and defeat the release check.
    auto* popped = b.get();
    b->inside = [&, popped](const std::string& event) {
        if (event != "willDisappear")
            return;
        auto stack = navigation->viewControllers();
        stillListed =
            std::any_of(stack.begin(), stack.end(), [&](const auto& entry) { return entry.get() == popped; });
        hadNavigationController = popped->navigationController() == navigation;
    };
    a->inside = [&](const std::string& event) {
        if (event == "willAppear")
            topItemWhenRevealed = navigation->navigationBar()->topItem()->title();
    };
    std::weak_ptr<RecordingScreen> weakB = b;
    // From here the navigation controller holds the only strong reference to B.
    b.reset();
    navigation->popViewControllerAnimated(true);
    fixture.settle();

    EXPECT_EQ(journal->text(), "B.willDisappear, A.willAppear, B.didDisappear, A.didAppear");
    // At B's `willDisappear` the stack no longer lists B, yet B still reports its navigation
    // controller.
    EXPECT_FALSE(stillListed);
    EXPECT_TRUE(hadNavigationController);
    EXPECT_EQ(topItemWhenRevealed, "A");
    EXPECT_TRUE(weakB.expired());
}

TEST_F(LifecycleTest, TabSwitchForwardsAppearanceToEachTabsVisibleScreen) {
    auto home = screen("Home");
    auto messages = screen("Messages");
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({ui::NavigationController::createWithRootViewController(home),
                              ui::NavigationController::createWithRootViewController(messages)});
    fixture.showWindow(tabs);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(journal->text(), "Home.viewDidLoad, Home.willAppear, Home.didAppear");
    // The second tab's screen is not loaded until its tab is selected.
    EXPECT_FALSE(messages->isViewLoaded());
    journal->clear();

    tabs->setSelectedIndex(1);
    // The tab switch sends all five calls at once, with no settle, in the order the shown string
    // requires.
    EXPECT_EQ(journal->text(), "Home.willDisappear, Messages.viewDidLoad, Messages.willAppear, "
                               "Home.didDisappear, Messages.didAppear");
}

TEST_F(LifecycleTest, FullScreenPresentAndDismissReachTheScreenBeneath) {
    auto home = screen("Home");
    auto tabs = ui::TabBarController::create();
    auto shell = ui::NavigationController::createWithRootViewController(home);
    tabs->setViewControllers({shell});
    fixture.showWindow(tabs);
    journal->clear();

    auto modal = screen("Modal");
    int completions = 0;
    shell->presentViewControllerAnimatedCompletion(modal, true, [&] { ++completions; });
    fixture.settle();
    EXPECT_EQ(journal->text(),
              "Modal.viewDidLoad, Home.willDisappear, Modal.willAppear, Home.didDisappear, Modal.didAppear");
    EXPECT_EQ(shell->presentedViewController(), modal);
    // The presenting controller reported is the tab controller, not the navigation controller that
    // asked to present.
    EXPECT_EQ(modal->presentingViewController(), tabs);
    EXPECT_EQ(completions, 1);
    journal->clear();

    // Dismissed from the presenter's side; the presented screen could equally dismiss itself.
    std::weak_ptr<RecordingScreen> weakModal = modal;
    modal.reset();
    // Dismissing from the presenter releases the modal, because the test already dropped its own
    // reference.
    shell->dismissViewControllerAnimatedCompletion(true, [&] { ++completions; });
    fixture.settle();
    EXPECT_EQ(journal->text(), "Modal.willDisappear, Home.willAppear, Modal.didDisappear, Home.didAppear");
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(shell->presentedViewController());
    EXPECT_TRUE(weakModal.expired());
}

TEST_F(LifecycleTest, TheScreenBeneathGetsNoCallsForAlertsOrPresentationsOverIt) {
    auto home = screen("Home");
    fixture.showWindow(home);
    journal->clear();

    auto alert = ui::AlertController::create("Title", "Message", ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::create("OK", ui::AlertActionStyle::Default));
    // Neither the alert nor the `OverFullScreen` screen should send calls to Home. The alert is
    // not a recording screen, so it writes nothing to the journal.
    home->presentViewControllerAnimatedCompletion(alert, true, {});
    fixture.settle();
    alert->dismissViewControllerAnimatedCompletion(true, {});
    fixture.settle();

    auto over = screen("Over");
    over->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    home->presentViewControllerAnimatedCompletion(over, false, {});
    over->dismissViewControllerAnimatedCompletion(false, {});
    fixture.settle();
    // Only Over's own five calls are expected; Home does not appear.
    EXPECT_EQ(journal->text(),
              "Over.viewDidLoad, Over.willAppear, Over.didAppear, Over.willDisappear, Over.didDisappear");
}

TEST_F(LifecycleTest, PresentingFromOffScreenOrWhilePresentingIsLoggedAndIgnored) {
    auto home = screen("Home");
    fixture.showWindow(home);
    foundation::LogCapture log;

    auto offScreen = screen("Elsewhere");
    // This screen was never shown, so the presentation is logged and nothing is presented.
    offScreen->presentViewControllerAnimatedCompletion(screen("Lost"), false, {});
    EXPECT_FALSE(offScreen->presentedViewController());
    EXPECT_TRUE(log.contains("whose view is not in the window hierarchy"));

    home->presentViewControllerAnimatedCompletion(screen("First"), false, {});
    auto second = screen("Second");
    // Home is already presenting First, so this request is logged and Second never loads.
    home->presentViewControllerAnimatedCompletion(second, false, {});
    fixture.settle();
    EXPECT_TRUE(log.contains("which is already presenting"));
    EXPECT_FALSE(second->isViewLoaded());
}

TEST_F(LifecycleTest, ReplacingTheRootReleasesTheOldOne) {
    auto first = screen("First");
    auto window = fixture.showWindow(first);
    std::weak_ptr<RecordingScreen> weakFirst = first;
    first.reset();
    journal->clear();

    window->setRootViewController(screen("Second"));
    fixture.settle();
    // The old root gets its disappear calls before the new root loads.
    EXPECT_EQ(journal->text(),
              "First.willDisappear, First.didDisappear, Second.viewDidLoad, Second.willAppear, "
              "Second.didAppear");
    // The window held the last strong reference to First, so replacing the root frees it.
    EXPECT_TRUE(weakFirst.expired());
}

} // namespace
