/*
 * Tests how alerts are presented on a shown window. The fixture shows a bare screen, and makeAlert
 * builds a two-action alert whose handlers record the action's title and whether the screen is
 * still presenting something. Each test presents an alert, settles the fixture so the animations
 * finish, then taps or selects an action and settles again. The assertions check that a handler
 * runs only after settling, once the alert is gone; that a handler may present the next alert; and
 * that the screen beneath takes no taps while an alert is up.
 */
#include "TestScreens.h"
#include "support/DeviceFixture.h"
#include "ui/AlertController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

// Members are initialised in declaration order, so the fixture exists before the screen is created
// and shown in a window through it.
class AlertTest : public ::testing::Test {
protected:
    DeviceFixture fixture;
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::shared_ptr<ui::Window> window = fixture.showWindow(screen);
    // The titles of the actions whose handlers have run, in the order they ran.
    std::vector<std::string> handled;
    // Starts true, so a false here can only come from a handler that ran and saw nothing
    // presented.
    bool presentingWhenHandled = true;

    std::shared_ptr<ui::AlertController> makeAlert(ui::AlertControllerStyle style) {
        auto alert = ui::AlertController::create("Done working on Physics 101?", "", style);
        for (const char* title : {"Yes", "No"}) {
            alert->addAction(
                ui::AlertAction::create(title, ui::AlertActionStyle::Default, [this](const auto& action) {
                    handled.push_back(action->title());
                    presentingWhenHandled = static_cast<bool>(screen->presentedViewController());
                }));
        }
        // The tint is set on the alert's own view; the first test checks that it reaches the
        // action buttons' title colour.
        alert->view()->setTintColor(graphics::Color::accent());
        return alert;
    }
};

TEST_F(AlertTest, AnActionsHandlerRunsAfterTheAlertHasClosed) {
    auto alert = makeAlert(ui::AlertControllerStyle::ActionSheet);
    screen->presentViewControllerAnimatedCompletion(alert, true, {});
    fixture.settle();
    ASSERT_EQ(screen->presentedViewController(), alert);
    ASSERT_EQ(alert->actionButtons().size(), 2u);
    EXPECT_EQ(alert->actionButtons()[0]->currentTitleColor(), graphics::Color::accent());

    // The button's bounds are converted with a null target view, which gives the window point that
    // sendTap expects.
    window->sendTap(
        alert->actionButtons()[1]->convertRectToView(alert->actionButtons()[1]->bounds(), nullptr).center());
    // The tap alone runs no handler; the handler runs only when the fixture settles.
    EXPECT_TRUE(handled.empty());
    fixture.settle();
    EXPECT_EQ(handled, std::vector<std::string>{"No"});
    EXPECT_FALSE(presentingWhenHandled);
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(AlertTest, AHandlerMayPresentTheNextAlert) {
    auto first = ui::AlertController::create("First", "", ui::AlertControllerStyle::Alert);
    auto second = makeAlert(ui::AlertControllerStyle::Alert);
    first->addAction(ui::AlertAction::create("OK", ui::AlertActionStyle::Default, [&](const auto&) {
        screen->presentViewControllerAnimatedCompletion(second, true, {});
    }));
    screen->presentViewControllerAnimatedCompletion(first, true, {});
    fixture.settle();
    // selectAction chooses the action directly, without a tap.
    first->selectAction(first->actions()[0]);
    fixture.settle();
    // Presenting from inside the first alert's handler works because that alert has already closed
    // by then.
    EXPECT_EQ(screen->presentedViewController(), second);
}

TEST_F(AlertTest, TheScreenBeneathTakesNoTapsWhileAnAlertIsUp) {
    auto target = CountingTarget::create();
    // The button spans y 600 to 640 across the whole width, so the tap at y 620 lands on it,
    // beneath the alert.
    auto button = ui::Button::create({0, 600, 375, 40});
    button->addTargetActionForControlEvents(target, "tapped:", ui::ControlEvents::TouchUpInside);
    screen->view()->addSubview(button);
    screen->presentViewControllerAnimatedCompletion(makeAlert(ui::AlertControllerStyle::Alert), true, {});
    fixture.settle();
    window->sendTap({187, 620});
    EXPECT_EQ(target->taps, 0);
}

} // namespace
