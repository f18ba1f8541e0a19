/*
 * Tests hit testing and gesture recognisers on a screen holding a text field, a button wired to a
 * CountingTarget, and a view that counts the taps it handles, all reached through the window's
 * sendTap and sendSwipe. A tap recogniser on the root view, with endEditing: as its action, ends
 * editing and by default keeps the tap from the view beneath; with cancelsTouchesInView off, both
 * receive it. An enabled, visible button takes its own tap ahead of an ancestor's recogniser.
 * Swipes reach only a recogniser set to their direction, and labels let touches through to what
 * lies under them.
 */
#include "TestScreens.h"
#include "support/DeviceFixture.h"
#include "ui/Label.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

// A plain view that counts the taps that reach it.
class TapCountingView : public ui::View {
public:
    // The constructor is private, so instances exist only as shared pointers made here; the frame
    // is set after construction.
    static std::shared_ptr<TapCountingView> create(const graphics::Rect& frame) {
        auto view = std::shared_ptr<TapCountingView>(new TapCountingView());
        view->setFrame(frame);
        return view;
    }
    int taps = 0;
    // Each handled tap adds one; returning true reports the tap as taken.
    bool handleTap(graphics::Point) override {
        ++taps;
        return true;
    }

private:
    TapCountingView() = default;
};

class GestureTest : public ::testing::Test {
protected:
    DeviceFixture fixture;
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    // The field spans y 100 to 130, the button y 300 to 340 and the plain view y 400 to 440, so no
    // two overlap.
    std::shared_ptr<ui::TextField> field = ui::TextField::create({20, 100, 300, 30});
    std::shared_ptr<ui::Button> button = ui::Button::create({20, 300, 300, 40});
    std::shared_ptr<TapCountingView> plain = TapCountingView::create({20, 400, 300, 40});
    std::shared_ptr<CountingTarget> target = CountingTarget::create();
    std::shared_ptr<ui::Window> window;

    void SetUp() override {
        screen->view()->addSubview(field);
        button->setTitleForState("Go", ui::ControlState::Normal);
        button->addTargetActionForControlEvents(target, "tapped:", ui::ControlEvents::TouchUpInside);
        screen->view()->addSubview(button);
        screen->view()->addSubview(plain);
        window = fixture.showWindow(screen);
    }
};

TEST_F(GestureTest, ATapRecogniserOnTheRootEndsEditingAndCancelsTheTapBeneath) {
    // As a screen does it: the root view is the target, endEditing: the action.
    auto recognizer = ui::TapGestureRecognizer::createWithTargetAction(screen->view(), "endEditing:");
    screen->view()->addGestureRecognizer(recognizer);
    field->becomeFirstResponder();

    // The recogniser takes this tap: editing ends and the plain view's count stays at 0.
    window->sendTap(plain->center());
    EXPECT_FALSE(window->firstResponder());
    EXPECT_EQ(plain->taps, 0);

    // Detached at run time, the view beneath gets its taps again.
    screen->view()->removeGestureRecognizer(recognizer);
    window->sendTap(plain->center());
    EXPECT_EQ(plain->taps, 1);
}

TEST_F(GestureTest, AnEnabledButtonTakesItsOwnTapAheadOfAnAncestorsRecogniser) {
    auto recognizer = ui::TapGestureRecognizer::createWithTargetAction(screen->view(), "endEditing:");
    screen->view()->addGestureRecognizer(recognizer);
    field->becomeFirstResponder();

    // The button acts and the editing goes on, as on the phone.
    window->sendTap(button->center());
    EXPECT_EQ(target->taps, 1);
    EXPECT_EQ(target->lastSender, button);
    EXPECT_EQ(window->firstResponder(), field);

    // A disabled or hidden button leaves the tap to the recogniser.
    button->setEnabled(false);
    // A disabled button lets the recogniser have the tap: the target's count stays at 1 and
    // editing ends.
    window->sendTap(button->center());
    EXPECT_EQ(target->taps, 1);
    EXPECT_FALSE(window->firstResponder());

    button->setEnabled(true);
    button->setHidden(true);
    // The field becomes first responder again, so that a second end of editing can be seen.
    field->becomeFirstResponder();
    window->sendTap(button->center());
    EXPECT_EQ(target->taps, 1);
    EXPECT_FALSE(window->firstResponder());
}

TEST_F(GestureTest, ARecogniserThatDoesNotCancelLetsTheTapThrough) {
    auto counter = CountingTarget::create();
    // The plain action is counted in plainCalls, which keeps it apart from the taps counted
    // through tapped:.
    auto recognizer = ui::TapGestureRecognizer::createWithTargetAction(counter, "plain");
    // With cancelling off, one tap reaches both the recogniser and the view beneath.
    recognizer->setCancelsTouchesInView(false);
    screen->view()->addGestureRecognizer(recognizer);
    window->sendTap(plain->center());
    EXPECT_EQ(counter->plainCalls, 1);
    EXPECT_EQ(plain->taps, 1);
}

TEST_F(GestureTest, SwipesGoToTheRecogniserOfTheirDirection) {
    auto counter = CountingTarget::create();
    auto swipe = ui::SwipeGestureRecognizer::createWithTargetAction(counter, "tapped:");
    swipe->setDirection(ui::SwipeDirection::Down);
    // The swipe recogniser sits on the button itself and accepts only downward swipes, so the
    // upward one is ignored.
    button->addGestureRecognizer(swipe);
    window->sendSwipe(ui::SwipeDirection::Up, button->center());
    EXPECT_EQ(counter->taps, 0);
    window->sendSwipe(ui::SwipeDirection::Down, button->center());
    EXPECT_EQ(counter->taps, 1);
    // The sender is the recogniser, not the button it is attached to.
    EXPECT_EQ(counter->lastSender, swipe);
}

TEST_F(GestureTest, LabelsAndHiddenOrDisabledViewsTakeNoTouches) {
    // The label has the button's frame and is added later, so it lies on top; because labels take
    // no touches, the tap still reaches the button.
    auto label = ui::Label::create({20, 300, 300, 40});
    label->setText("Over the button");
    screen->view()->addSubview(label);
    window->sendTap(button->center());
    EXPECT_EQ(target->taps, 1);

    button->setEnabled(false);
    window->sendTap(button->center());
    EXPECT_EQ(target->taps, 1);
    button->setEnabled(true);
    button->setHidden(true);
    window->sendTap(button->center());
    EXPECT_EQ(target->taps, 1);
}

} // namespace
