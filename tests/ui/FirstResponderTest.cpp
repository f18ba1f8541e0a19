/*
 * Tests how first responder passes between two text fields that share one delegate, and the
 * keyboard notifications this posts. While alive, KeyboardLog observes the four keyboard
 * notifications through the default centre and records each one's name and its begin and end
 * frames. FieldDelegate writes every delegate call, tagged with the field's placeholder, into a
 * Journal, and answers the should-begin and should-end questions from its two flags. The Will
 * notifications arrive at once; the Did notifications arrive only after the fixture settles.
 */
#include "TestScreens.h"
#include "foundation/NotificationCenter.h"
#include "support/DeviceFixture.h"
#include "ui/Keyboard.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

// Records the keyboard notifications with their frames.
struct KeyboardLog {
    // The object the four observations are registered under; each handler writes into this log
    // through the captured this pointer.
    std::shared_ptr<foundation::Object> observer = std::make_shared<foundation::Object>();
    std::vector<std::string> names;
    std::vector<graphics::Rect> beginFrames;
    std::vector<graphics::Rect> endFrames;

    // A test creates the log after the setup it should not see (for example, after the first field
    // has already shown the keyboard), so it records only from that point on.
    KeyboardLog() {
        for (const auto& name : {ui::Keyboard::WillShowNotification, ui::Keyboard::DidShowNotification,
                                 ui::Keyboard::WillHideNotification, ui::Keyboard::DidHideNotification}) {
            foundation::NotificationCenter::defaultCenter().addObserver(
                observer, name, [this](const auto& note) {
                    names.push_back(note.name);
                    beginFrames.push_back(
                        *note.template info<graphics::Rect>(ui::Keyboard::FrameBeginUserInfoKey));
                    endFrames.push_back(
                        *note.template info<graphics::Rect>(ui::Keyboard::FrameEndUserInfoKey));
                });
        }
    }
};

// A text-field delegate whose answers the test sets, recording the calls.
class FieldDelegate : public foundation::Object, public ui::TextFieldDelegate {
public:
    // Both flags default to yes, so becoming and resigning succeed until a test says otherwise.
    bool allowBegin = true;
    bool allowEnd = true;
    // The journal joins its entries with ", ", as the expected strings show.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    bool textFieldShouldBeginEditing(const std::shared_ptr<ui::TextField>& field) override {
        // The placeholder tells which of the two fields made the call.
        journal->add("shouldBegin " + field->placeholder());
        return allowBegin;
    }
    void textFieldDidBeginEditing(const std::shared_ptr<ui::TextField>& field) override {
        journal->add("didBegin " + field->placeholder());
    }
    bool textFieldShouldEndEditing(const std::shared_ptr<ui::TextField>& field) override {
        journal->add("shouldEnd " + field->placeholder());
        return allowEnd;
    }
    void textFieldDidEndEditing(const std::shared_ptr<ui::TextField>& field) override {
        journal->add("didEnd " + field->placeholder());
    }
};

class FirstResponderTest : public ::testing::Test {
protected:
    DeviceFixture fixture;
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    // The first field spans y 100 to 130 and the second y 150 to 180, so a tap at y 165 lands on
    // the second.
    std::shared_ptr<ui::TextField> first = ui::TextField::create({20, 100, 300, 30});
    std::shared_ptr<ui::TextField> second = ui::TextField::create({20, 150, 300, 30});
    std::shared_ptr<FieldDelegate> delegate = std::make_shared<FieldDelegate>();
    std::shared_ptr<ui::Window> window;

    void SetUp() override {
        first->setPlaceholder("first");
        second->setPlaceholder("second");
        // One delegate for both fields, so its journal shows how their calls interleave.
        first->setDelegate(delegate);
        second->setDelegate(delegate);
        screen->view()->addSubview(first);
        screen->view()->addSubview(second);
        window = fixture.showWindow(screen);
    }
};

TEST_F(FirstResponderTest, BecomingAsksTheDelegateAndShowsTheKeyboardWithItsFrames) {
    KeyboardLog keyboard;
    ASSERT_TRUE(first->becomeFirstResponder());
    EXPECT_EQ(window->firstResponder(), first);
    EXPECT_TRUE(first->isEditing());
    EXPECT_EQ(delegate->journal->text(), "shouldBegin first, didBegin first");
    ASSERT_EQ(keyboard.names, std::vector<std::string>{ui::Keyboard::WillShowNotification});
    // The keyboard is 216 tall and rises from the bottom of a 667-high screen: its top goes from
    // 667 to 667 − 216 = 451.
    EXPECT_EQ(keyboard.beginFrames[0], graphics::Rect(0, 667, 375, 216));
    EXPECT_EQ(keyboard.endFrames[0], graphics::Rect(0, 451, 375, 216));
    fixture.settle();
    EXPECT_EQ(keyboard.names.back(), ui::Keyboard::DidShowNotification);
    EXPECT_TRUE(window->keyboard()->isShown());
}

TEST_F(FirstResponderTest, ANewFirstResponderEndsTheOldOnesEditingFirstAndTheKeyboardStays) {
    first->becomeFirstResponder();
    fixture.settle();
    delegate->journal->clear();
    KeyboardLog keyboard;

    ASSERT_TRUE(second->becomeFirstResponder());
    // The new field is asked first; only then does the old field end, and the new one begins last.
    EXPECT_EQ(delegate->journal->text(),
              "shouldBegin second, shouldEnd first, didEnd first, didBegin second");
    EXPECT_EQ(window->firstResponder(), second);
    EXPECT_FALSE(first->isEditing());
    // No WillHide is posted, because the keyboard stays up across the handover.
    EXPECT_EQ(std::count(keyboard.names.begin(), keyboard.names.end(), ui::Keyboard::WillHideNotification),
              0);
    EXPECT_TRUE(window->keyboard()->isShown());
}

TEST_F(FirstResponderTest, RefusalsKeepEverythingAsItWas) {
    delegate->allowBegin = false;
    // A refusal to begin changes nothing: there is no first responder and no keyboard.
    EXPECT_FALSE(first->becomeFirstResponder());
    EXPECT_FALSE(window->firstResponder());
    EXPECT_FALSE(window->keyboard()->isShown());

    delegate->allowBegin = true;
    first->becomeFirstResponder();
    delegate->allowEnd = false;
    // Here the old field refuses to end, so the second field cannot become first responder and the
    // first one keeps it.
    EXPECT_FALSE(second->becomeFirstResponder());
    EXPECT_EQ(window->firstResponder(), first);
    // endEditing with force resigns even so.
    EXPECT_TRUE(screen->view()->endEditing(true));
    EXPECT_FALSE(window->firstResponder());
}

TEST_F(FirstResponderTest, ResigningHidesTheKeyboardWithWillHideAndDidHide) {
    first->becomeFirstResponder();
    fixture.settle();
    KeyboardLog keyboard;
    ASSERT_TRUE(first->resignFirstResponder());
    fixture.settle();
    EXPECT_EQ(keyboard.names, (std::vector<std::string>{ui::Keyboard::WillHideNotification,
                                                        ui::Keyboard::DidHideNotification}));
    // The hide frames are the show frames in reverse, from 451 back down to 667.
    EXPECT_EQ(keyboard.beginFrames[0], graphics::Rect(0, 451, 375, 216));
    EXPECT_EQ(keyboard.endFrames[0], graphics::Rect(0, 667, 375, 216));
    EXPECT_FALSE(window->keyboard()->isShown());
}

TEST_F(FirstResponderTest, ATapOutsideTheInputsDoesNotEndEditingButTheKeyboardTakesItsTaps) {
    auto target = CountingTarget::create();
    auto button = ui::Button::create({20, 500, 300, 40});
    button->setTitleForState("Under the keyboard", ui::ControlState::Normal);
    button->addTargetActionForControlEvents(target, "tapped:", ui::ControlEvents::TouchUpInside);
    screen->view()->addSubview(button);
    first->becomeFirstResponder();
    fixture.settle();

    // y 20 is above every input; a tap there leaves the first field as first responder.
    window->sendTap({100, 20});
    EXPECT_EQ(window->firstResponder(), first);
    // y 520 falls on the button, but the keyboard covers everything from y 451 down and takes the
    // tap, so the button never acts.
    window->sendTap({100, 520});
    EXPECT_EQ(target->taps, 0);
    // A tap on a field hands over to it.
    window->sendTap({100, 165});
    EXPECT_EQ(window->firstResponder(), second);
}

TEST_F(FirstResponderTest, AResponderWhoseViewLeavesTheWindowResigns) {
    second->becomeFirstResponder();
    fixture.settle();
    // Removing the view resigns it at once; the keyboard is gone only after the fixture settles.
    second->removeFromSuperview();
    EXPECT_FALSE(window->firstResponder());
    EXPECT_FALSE(second->isEditing());
    fixture.settle();
    EXPECT_FALSE(window->keyboard()->isShown());
}

TEST_F(FirstResponderTest, TextViewsTakeFirstResponderToo) {
    auto textView = ui::TextView::create({20, 200, 300, 60});
    screen->view()->addSubview(textView);
    first->becomeFirstResponder();
    // y 230 lies in the text view (y 200 to 260), so the tap takes first responder from the field.
    window->sendTap({100, 230});
    EXPECT_EQ(window->firstResponder(), textView);
    EXPECT_TRUE(textView->isEditing());
    // Once it is not editable, a tap on the text view no longer makes it first responder.
    textView->setEditable(false);
    textView->resignFirstResponder();
    window->sendTap({100, 230});
    EXPECT_FALSE(window->firstResponder());
}

} // namespace
