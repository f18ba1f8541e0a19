/*
 * Tests how a button, a tap recognizer and a bar button item hold target-action pairs. A repeated
 * pair is stored once, and a target that has been destroyed is skipped. An action name the target
 * cannot resolve throws std::invalid_argument as soon as it is added, and a button sends each
 * action only for the control events it was added with. CountingTarget, from TestScreens.h,
 * supplies the action names "tapped:" and "plain" and counts the calls.
 */
#include "TestScreens.h"
#include "ui/BarButtonItem.h"
#include "ui/TapGestureRecognizer.h"

#include <gtest/gtest.h>

namespace {

TEST(TargetActionTest, TheSamePairAddedTwiceActsOnce) {
    auto target = CountingTarget::create();
    auto button = ui::Button::create();
    button->addTargetActionForControlEvents(target, "tapped:", ui::ControlEvents::TouchUpInside);
    button->addTargetActionForControlEvents(target, "tapped:", ui::ControlEvents::TouchUpInside);
    button->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(target->taps, 1);
    // A count of 1 shows that the duplicate was never stored, rather than only being suppressed at
    // send time.
    EXPECT_EQ(button->targetActionCount(), 1u);
}

TEST(TargetActionTest, ADestroyedTargetIsNeverCalled) {
    auto button = ui::Button::create();
    auto recognizer = ui::TapGestureRecognizer::create();
    auto target = CountingTarget::create();
    std::weak_ptr<CountingTarget> weak = target;
    button->addTargetActionForControlEvents(target, "tapped:", ui::ControlEvents::TouchUpInside);
    recognizer->addTargetAction(target, "plain");
    auto item = ui::BarButtonItem::create("Done", ui::BarButtonItemStyle::Done, target, "plain");
    // Dropping the only strong reference must destroy the target, so none of the three holders may
    // keep it alive; the assert checks this before anything is sent.
    target.reset();
    ASSERT_TRUE(weak.expired());
    // Nothing to call and nothing to crash on.
    button->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // Each of these sends is made with the target gone, so the test passes only if they return
    // without calling anything.
    recognizer->recognize({0, 0});
    item->sendAction();
}

TEST(TargetActionTest, AnActionTheTargetDoesNotHaveFailsAtOnce) {
    auto target = CountingTarget::create();
    auto button = ui::Button::create();
    EXPECT_THROW(
        button->addTargetActionForControlEvents(target, "missing:", ui::ControlEvents::TouchUpInside),
        std::invalid_argument);
    EXPECT_THROW(ui::TapGestureRecognizer::createWithTargetAction(target, "missing"), std::invalid_argument);
    EXPECT_THROW(ui::BarButtonItem::create("X", ui::BarButtonItemStyle::Plain, target, "missing"),
                 std::invalid_argument);
}

TEST(TargetActionTest, ActionsGoOnlyToTheirEvents) {
    auto target = CountingTarget::create();
    auto button = ui::Button::create();
    button->addTargetActionForControlEvents(target, "tapped:", ui::ControlEvents::TouchUpInside);
    button->addTargetActionForControlEvents(target, "plain", ui::ControlEvents::ValueChanged);
    button->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    EXPECT_EQ(target->taps, 0);
    EXPECT_EQ(target->plainCalls, 1);
    // Removal takes a raw pointer where adding took the shared pointer; once it is removed, the
    // next ValueChanged send reaches nothing, so plainCalls stays 1.
    button->removeTargetActionForControlEvents(target.get(), "plain", ui::ControlEvents::ValueChanged);
    button->sendActionsForControlEvents(ui::ControlEvents::ValueChanged);
    EXPECT_EQ(target->plainCalls, 1);
}

} // namespace
