// The stand-alone activate and update screens, presented from the Home tab in the modal shell with the
// real home screen as their delegate, as a presenter would show them.

#include "HomeScreenFixture.h"

#include "home/EnrolledClass.h"
#include "home/SelectClassesViewController.h"
#include "home/SetLocationStatusViewController.h"
#include "home/UpdateLocationStatusViewController.h"
#include "shell/AppDelegate.h"
#include "shell/tvModalNavigationController.h"
#include "widgets/MultiLineFieldTextView.h"

#include "foundation/Text.h"
#include "graphics/Color.h"
#include "model/UserKeys.h"
#include "ui/AlertController.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each test starts from the same home screen: two enrolled classes, a place entered, and row 0
// (ART 101) activated with the status "sketching", so BIO 180 is the inactive class and ART 101
// the active one in every case below.
class LocationStatusScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.launchWithClasses({"ART 101", "BIO 180"});
        home.enterPlace("Halvorsen Library");
        home.activate(0, "sketching");
    }

    // Builds the activate screen with the live home screen as its delegate and the given class
    // title and pre-filled location, presents it and returns it so the test can reach its fields
    // and views.
    std::shared_ptr<SetLocationStatusViewController> presentActivate(const std::string& title,
                                                                     const std::string& location) {
        auto screen = SetLocationStatusViewController::createWithDelegateClassTitleCurrLocation(
            home.home(), title, location);
        present(screen);
        return screen;
    }

    // Like presentActivate, but the update screen also takes the current status, which it shows in
    // its status field from the start.
    std::shared_ptr<UpdateLocationStatusViewController>
    presentUpdate(const std::string& title, const std::string& location, const std::string& status) {
        auto screen = UpdateLocationStatusViewController::createWithDelegateClassTitleCurrLocationCurrStatus(
            home.home(), title, location, status);
        present(screen);
        return screen;
    }

    // The shell's delegate is the home screen as well, so tapping "Close" is answered by the home
    // screen, which dismisses the shell; settling lets the presentation finish before anything is
    // asserted.
    void present(const std::shared_ptr<ui::ViewController>& screen) {
        auto shell = tvModalNavigationController::createWithRootViewControllerWithDelegate(
            screen, home.home()->sharedAs<tvModalNavigationControllerDelegate>());
        home.home()->navigationController()->presentViewControllerAnimatedCompletion(shell, true, nullptr);
        home.settle();
    }

    // Null once the shell has been dismissed, which is how the tests tell that a screen closed
    // after Post, Update, Deactivate or Close.
    std::shared_ptr<ui::ViewController> presented() {
        return home.home()->navigationController()->presentedViewController();
    }

    // Read from the app window, so it names whichever field holds the keyboard focus, or null when
    // none does.
    std::shared_ptr<ui::Responder> firstResponder() {
        return home.app().appDelegate()->window()->firstResponder();
    }

    // A tap on an empty spot of the form: its left margin, at the top of what the scroll view shows.
    void tapScrollView(const LocationStatusViewController& screen) {
        auto scroll = screen.scrollView();
        // Adding the content offset keeps the point inside the visible part of a scrolled form:
        // with offset 30 the tap goes to content y 38, which the conversion turns into a point the
        // window's sendTap can use.
        auto point = scroll->convertPointToView({8, scroll->contentOffset().y + 8}, nullptr);
        home.app().appDelegate()->window()->sendTap(point);
        home.settle();
    }

    // Looked up afresh on each call, so a check always sees the home screen's current record for
    // that title.
    std::shared_ptr<EnrolledClass> record(const std::string& title) {
        return home.home()->classInfo().at(title);
    }

    // One fixture per test: it owns the launched app, its driver and device, and the home screen
    // under test.
    HomeScreenFixture home;
};

// Joins count copies of text: repeated(0) is the empty string and repeated(11, "b") is eleven b's.
std::string repeated(std::size_t count, const std::string& text = "a") {
    std::string result;
    for (std::size_t i = 0; i < count; ++i)
        result += text;
    return result;
}

// Each case expects the counter to read 60 minus the text's length, floored at 0 (25 given shows
// 35). Text longer than 60 is kept whole when given at creation, and an edit is expected to be
// refused whole when it would leave more than 60 characters and more than before, while shrinking
// or same-length edits go through.
TEST_F(LocationStatusScreensTest, TheCounterAndTheLimitOfSixtyCharacters) {
    struct Case {
        const char* name;
        std::string given;
        // What the student does in the status field, once it is being edited.
        std::function<void(device::Driver&, MultiLineFieldTextView&)> edit;
        std::string expectedText;
        const char* expectedCounter;
    };
    auto nothing = [](device::Driver&, MultiLineFieldTextView&) {
    };
    // The closure captures its text by value, so each case keeps its own copy after the factory
    // has returned.
    auto typing = [](std::string text) {
        return [text](device::Driver& driver, MultiLineFieldTextView&) {
            driver.type(text);
        };
    };
    // A paste: the whole text as one replacement of the selection.
    auto pasting = [](std::string text, ui::TextRange selection) {
        // Setting the selection first makes insertText replace that range: {50, 0} inserts at
        // position 50 with nothing removed, and {0, 10} replaces the first ten characters.
        return [text, selection](device::Driver&, MultiLineFieldTextView& field) {
            field.setSelectedRange(selection);
            field.insertText(text);
        };
    };
    const std::string fiftyNine = repeated(59);
    // In "an emoji at 59" a plain letter would fit in the single place left, yet the emoji is
    // refused and the counter stays at 1. Cutting 15 from 70 leaves 55, so the counter shows 60 −
    // 55 = 5.
    const std::vector<Case> cases{
        {"empty", "", nothing, "", "60"},
        {"25 given", repeated(25), nothing, repeated(25), "35"},
        {"60 given", repeated(60), nothing, repeated(60), "0"},
        {"a 61st character", repeated(60), typing("b"), repeated(60), "0"},
        {"the 60th character", fiftyNine, typing("b"), fiftyNine + "b", "0"},
        {"an emoji at 59", fiftyNine, typing("😀"), fiftyNine, "1"},
        {"a paste past 60 is refused whole", repeated(50), pasting(repeated(11, "b"), {50, 0}), repeated(50),
         "10"},
        {"a paste up to 60", repeated(50), pasting(repeated(10, "b"), {50, 0}),
         repeated(50) + repeated(10, "b"), "0"},
        {"a paste over a selection", repeated(60), pasting(repeated(10, "b"), {0, 10}),
         repeated(10, "b") + repeated(50), "0"},
        {"a paste longer than its selection", repeated(60), pasting(repeated(11, "b"), {0, 10}), repeated(60),
         "0"},
        {"70 given", repeated(70), nothing, repeated(70), "0"},
        {"70 given, backspace", repeated(70), [](device::Driver& driver, auto&) { driver.backspace(); },
         repeated(69), "0"},
        {"70 given, a character more", repeated(70), typing("b"), repeated(70), "0"},
        {"70 given, one replaced", repeated(70), pasting("b", {0, 1}), "b" + repeated(69), "0"},
        {"70 given, cut to 55", repeated(70), pasting("", {0, 15}), repeated(55), "5"},
    };
    // Each case opens its own update screen and closes it again, asserting the dismissal so that
    // the next case starts with nothing presented.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = presentUpdate("ART 101", "Studio", c.given);
        home.driver().tap("#statusField");
        // The edit is only meaningful if the tap really gave the status field the focus, so a
        // failure here stops the case.
        ASSERT_EQ(firstResponder(), screen->statusField());
        c.edit(home.driver(), *screen->statusField());
        // Settles before reading, so the field and the counter reflect the edit.
        home.settle();
        EXPECT_EQ(screen->statusField()->text(), c.expectedText);
        EXPECT_EQ(screen->charsRemainingLabel()->text(), c.expectedCounter);
        // Close goes through the shell to the home screen, which dismisses it.
        home.driver().tap("Close");
        ASSERT_EQ(presented(), nullptr);
    }

    // The activate screen starts empty at 60.
    auto screen = presentActivate("BIO 180", "");
    EXPECT_EQ(screen->statusField()->text(), "");
    EXPECT_EQ(screen->charsRemainingLabel()->text(), "60");
    // Both placeholders, for the status and for the location, are visible as on-screen text while
    // the fields are empty.
    home.driver().expect("eg Finished everything but problem 7");
    home.driver().expect("eg Quessel Library");
}

// The scroll view is 568 high with no keyboard; each focus change that brings the keyboard shrinks
// it by 216 until it reaches 136, and both fields use the Done return key.
TEST_F(LocationStatusScreensTest, TheReturnKeyMovesOnAndTheFormShrinksForTheKeyboard) {
    auto screen = presentActivate("BIO 180", "");
    auto scroll = screen->scrollView();
    EXPECT_EQ(scroll->frame().height(), 568);
    EXPECT_EQ(screen->locationField()->returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_EQ(screen->statusField()->returnKeyType(), ui::ReturnKeyType::Done);
    // An offset set before editing starts, so the test can check that the screen remembers it.
    scroll->setContentOffset({0, 30});

    // Focusing the first field takes the frame from 568 to 352 (568 − 216) and saves the offset 30
    // that was in place before editing.
    home.driver().tap("#locationField");
    EXPECT_EQ(scroll->frame().height(), 352);
    EXPECT_EQ(screen->scrollViewStartOffset().y, 30);
    home.driver().type("Lab 3");
    // Return in the location field moves to the status field, which shrinks the form once more.
    home.driver().pressReturn();
    EXPECT_EQ(screen->locationField()->text(), "Lab 3");
    EXPECT_EQ(firstResponder(), screen->statusField());
    // 352 − 216 = 136.
    EXPECT_EQ(scroll->frame().height(), 136);
    home.driver().type("cells");
    // Return in the status field hides the keyboard.
    home.driver().pressReturn();
    EXPECT_EQ(screen->statusField()->text(), "cells");
    // After Return in the status field no view holds the focus, so the keyboard is gone.
    EXPECT_EQ(firstResponder(), nullptr);

    // At 136 the form shrinks no more; a tap on it goes back to the offset from before editing and hides
    // the keyboard, and the frame stays.
    home.driver().tap("#statusField");
    // Focusing again at 136 leaves the frame as it is.
    EXPECT_EQ(scroll->frame().height(), 136);
    auto saved = screen->scrollViewStartOffset();
    // Scrolls 40 past the saved offset, so a return to the saved value can be seen.
    scroll->setContentOffset({0, saved.y + 40});
    tapScrollView(*screen);
    EXPECT_EQ(firstResponder(), nullptr);
    EXPECT_EQ(scroll->contentOffset().y, saved.y);
    EXPECT_EQ(scroll->frame().height(), 136);
    // After editing ends, the bottom inset is expected to be 60.
    EXPECT_EQ(scroll->contentInset().bottom, 60);
}

// With a location already filled in, every tap on the location field asks first. "No" twice shows
// that a refusal neither focuses the field nor stops the next question, and "Yes" sets
// fromLocationAlert, after which later taps focus the field without asking.
TEST_F(LocationStatusScreensTest, AFilledInLocationIsEditedOnlyAfterYes) {
    auto screen = presentUpdate("ART 101", "Studio", "shading");
    for (int attempt = 0; attempt < 2; ++attempt) {
        home.driver().tap("#locationField");
        ASSERT_TRUE(home.driver().hasAlert());
        EXPECT_EQ(home.driver().alertTitle(), "Are you sure you want to edit your location?");
        EXPECT_EQ(home.driver().alertMessage(), "This will change your location for all activated classes.");
        EXPECT_EQ(home.driver().alertActions(), (std::vector<std::string>{"Yes", "No"}));
        home.driver().tapAlertAction("No");
        EXPECT_EQ(firstResponder(), nullptr);
        EXPECT_FALSE(screen->fromLocationAlert());
    }
    home.driver().tap("#locationField");
    home.driver().tapAlertAction("Yes");
    EXPECT_TRUE(screen->fromLocationAlert());
    EXPECT_EQ(firstResponder(), screen->locationField());
    // Ends editing, so the next tap begins a fresh edit and would ask again if the flag were not
    // set.
    tapScrollView(*screen);
    home.driver().tap("#locationField");
    EXPECT_FALSE(home.driver().hasAlert());
    EXPECT_EQ(firstResponder(), screen->locationField());

    // An empty location field never asks, also before any "Yes".
    home.driver().tap("Close");
    // An activate screen created with no location, so its field is empty from the start.
    auto fresh = presentActivate("BIO 180", "");
    home.driver().tap("#locationField");
    EXPECT_FALSE(home.driver().hasAlert());
    EXPECT_EQ(firstResponder(), fresh->locationField());
}

// The backdrop behind the buttons is light grey while the location is empty and the accent colour
// once it holds any character, a single space included.
TEST_F(LocationStatusScreensTest, TheButtonBackdropFollowsTheLocationOnEveryChange) {
    const auto grey = graphics::Color::lightGrey();
    const auto accent = graphics::Color::accent();
    auto screen = presentActivate("BIO 180", "");
    auto backdrop = screen->buttonView();
    EXPECT_EQ(backdrop->backgroundColor(), grey);
    home.driver().tap("#locationField");
    home.driver().type("L");
    EXPECT_EQ(backdrop->backgroundColor(), accent);
    home.driver().backspace();
    EXPECT_EQ(backdrop->backgroundColor(), grey);
    // A space is a location.
    home.driver().type(" ");
    EXPECT_EQ(backdrop->backgroundColor(), accent);

    // A change of the status field recolours too: here after the location was emptied in code.
    home.driver().pressReturn();
    screen->locationField()->setText("");
    home.driver().type("x");
    EXPECT_EQ(backdrop->backgroundColor(), grey);

    // Created with a location, it starts in the accent colour.
    home.driver().tap("Close");
    // No edit is needed: a location given at creation already selects the accent colour.
    EXPECT_EQ(presentActivate("BIO 180", "Lab 3")->buttonView()->backgroundColor(), accent);
}

// Post without a location shows a plain alert with only OK and leaves the class inactive and the
// screen up. With a location but an empty status, an action sheet asks first; "No" keeps the
// screen and its text, and "Yes" activates the class with an empty status and hands the location
// to the home screen.
TEST_F(LocationStatusScreensTest, PostingNeedsALocationAndConfirmsAnEmptyStatus) {
    auto screen = presentActivate("BIO 180", "");
    home.driver().tap("Post");
    ASSERT_TRUE(home.driver().hasAlert());
    EXPECT_EQ(home.driver().alertTitle(), "Please enter your location.");
    EXPECT_EQ(home.driver().alertMessage(), "");
    EXPECT_EQ(home.driver().alertActions(), std::vector<std::string>{"OK"});
    home.driver().tapAlertAction("OK");
    EXPECT_FALSE(record("BIO 180")->active());
    ASSERT_NE(presented(), nullptr);

    home.driver().tap("#locationField");
    home.driver().type("Lab 3");
    // Ends editing in the location field before Post is tapped.
    tapScrollView(*screen);
    home.driver().tap("Post");
    ASSERT_TRUE(home.driver().hasAlert());
    // The sheet is the last controller the window presents.
    auto sheet = std::dynamic_pointer_cast<ui::AlertController>(
        home.app().appDelegate()->window()->presentedViewControllers().back());
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::ActionSheet);
    // The platform's own tint.
    EXPECT_FALSE(sheet->view()->ownTintColor().has_value());
    EXPECT_EQ(home.driver().alertTitle(), "Are you sure you want to activate this class without a status?");
    EXPECT_EQ(home.driver().alertMessage(), "Status messages make it easier to find other Tavrins.");
    EXPECT_EQ(home.driver().alertActions(), (std::vector<std::string>{"Yes", "No"}));
    home.driver().tapAlertAction("No");
    EXPECT_FALSE(record("BIO 180")->active());
    EXPECT_EQ(screen->locationField()->text(), "Lab 3");

    home.driver().tap("Post");
    home.driver().tapAlertAction("Yes");
    EXPECT_EQ(presented(), nullptr);
    EXPECT_TRUE(record("BIO 180")->active());
    EXPECT_EQ(record("BIO 180")->status(), "");
    EXPECT_EQ(home.home()->location(), "Lab 3");
}

// While the status is still being edited, the sheet comes up over the keyboard and is answered there.
TEST_F(LocationStatusScreensTest, TheEmptyStatusSheetIsAnsweredOverTheKeyboard) {
    presentActivate("BIO 180", "Lab 3");
    home.driver().tap("#statusField");
    // Asserts that the keyboard is up, so the sheet is really answered over it.
    ASSERT_TRUE(home.device().keyboard()->isShown());
    home.driver().tap("Post");
    ASSERT_TRUE(home.driver().hasAlert());
    home.driver().expect("Status messages make it easier to find other Tavrins.");
    home.driver().tapAlertAction("No");
    EXPECT_FALSE(record("BIO 180")->active());

    home.driver().tap("Post");
    home.driver().tapAlertAction("Yes");
    EXPECT_EQ(presented(), nullptr);
    EXPECT_TRUE(record("BIO 180")->active());
    // Once the screen is dismissed after "Yes", the keyboard is down too.
    EXPECT_FALSE(home.device().keyboard()->isShown());
}

// The home screen takes the activation in, shows it on the row and publishes it at its next
// appearance, which the full-screen dismissal brings.
TEST_F(LocationStatusScreensTest, AnActivationReachesTheHomeScreenAndIsPublished) {
    presentActivate("BIO 180", "Halvorsen Library");
    home.driver().tap("#statusField");
    // Spaces count as a status: no confirmation.
    home.driver().type("  ");
    home.driver().tap("Post");
    EXPECT_FALSE(home.driver().hasAlert());
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(record("BIO 180")->status(), "  ");
    EXPECT_TRUE(record("BIO 180")->active());
    auto stored = home.stored();
    // The two stored lists stay aligned by index: ART 101 goes with "sketching" and BIO 180 with "
    // ".
    EXPECT_EQ(stored.at(UserKeys::activeClasses), nlohmann::json::array({"ART 101", "BIO 180"}));
    EXPECT_EQ(stored.at(UserKeys::statuses), nlohmann::json::array({"sketching", "  "}));
}

TEST_F(LocationStatusScreensTest, AnUpdateChangesThePlaceAndTheStatusOnTheRow) {
    auto screen = presentUpdate("ART 101", "Halvorsen Library", "sketching");
    EXPECT_EQ(screen->title(), "ART 101");
    home.driver().expect("ART 101");
    home.driver().tap("#statusField");
    // "sketching" has nine letters, so nine backspaces empty the field before the new status is
    // typed.
    home.driver().backspace(9);
    home.driver().type("shading");
    home.driver().tap("Update");
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(record("ART 101")->status(), "shading");
    // The location was given unchanged, so the home screen keeps it.
    EXPECT_EQ(home.home()->location(), "Halvorsen Library");
    home.driver().expect("shading");
    // ART 101 is the only active class, so the stored statuses hold one entry.
    EXPECT_EQ(home.stored().at(UserKeys::statuses), nlohmann::json::array({"shading"}));
}

TEST_F(LocationStatusScreensTest, DeactivationAsksWithTheClassTitleAsText) {
    // A title holding a format sequence is shown as it is.
    presentUpdate("CSE %@ 1", "Studio", "x");
    home.driver().tap("Deactivate");
    EXPECT_EQ(home.driver().alertTitle(), "Deactivate for CSE %@ 1?");
    EXPECT_EQ(home.driver().alertMessage(), "Are you sure you are done working on CSE %@ 1?");
    EXPECT_EQ(home.driver().alertActions(), (std::vector<std::string>{"Yes", "No"}));
    // "No" leaves the class as it was and the screen up.
    home.driver().tapAlertAction("No");
    ASSERT_NE(presented(), nullptr);
    home.driver().tap("Close");

    presentUpdate("ART 101", "Studio", "sketching");
    home.driver().tap("Deactivate");
    EXPECT_EQ(home.driver().alertTitle(), "Deactivate for ART 101?");
    // "Yes" dismisses the screen, deactivates ART 101, clears its status and takes the active
    // count from 1 to 0.
    home.driver().tapAlertAction("Yes");
    EXPECT_EQ(presented(), nullptr);
    EXPECT_FALSE(record("ART 101")->active());
    EXPECT_EQ(record("ART 101")->status(), "");
    EXPECT_EQ(home.home()->activeClasses(), 0u);
}

// An update with an empty status asks the same question as an activation; after "Yes" the empty
// status and the location "Studio" both reach the home screen.
TEST_F(LocationStatusScreensTest, UpdatingWithAnEmptyStatusAsksToo) {
    presentUpdate("ART 101", "Studio", "");
    home.driver().tap("Update");
    EXPECT_EQ(home.driver().alertTitle(), "Are you sure you want to activate this class without a status?");
    home.driver().tapAlertAction("Yes");
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(record("ART 101")->status(), "");
    EXPECT_EQ(home.home()->location(), "Studio");
}

} // namespace
