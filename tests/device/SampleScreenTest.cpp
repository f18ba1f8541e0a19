/*
 * Drives the sample app through a simulated device. Each test registers the app, adds the
 * interface folder to the loader's search path, and launches SampleAppDelegate by its registered
 * name; it then taps, types and reads the screen through the driver. TearDown removes the folder
 * again, so later tests do not search it. The cases cover the screen description, the text field
 * delegate, a tap recogniser set against buttons, alerts and action sheets, navigation and tabs,
 * driver failures, orientation and termination.
 */
#include "SampleApp.h"
#include "device/Renderer.h"
#include "support/DeviceFixture.h"
#include "ui/AlertAction.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/InterfaceLoader.h"
#include "ui/Keyboard.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

// The folder is found next to this source file through __FILE__, so finding it does not depend on
// the working directory.
const std::filesystem::path InterfaceFolder = std::filesystem::path(__FILE__).parent_path() / "interface";

class SampleScreenTest : public ::testing::Test {
protected:
    DeviceFixture fixture;
    // fixture is declared first, so it is constructed before this reference is bound to its
    // driver.
    device::Driver& driver = fixture.driver();

    void SetUp() override {
        registerSampleApp();
        ui::InterfaceLoader::addSearchFolder(InterfaceFolder);
        fixture.device().launch("SampleAppDelegate");
    }
    void TearDown() override { ui::InterfaceLoader::removeSearchFolder(InterfaceFolder); }
};

TEST_F(SampleScreenTest, TheScreenIsDescribedInScreenOrder) {
    // The lines run from top to bottom of the screen and end with the tab bar's items, in the
    // order the delegate set them.
    EXPECT_EQ(driver.describeScreen(), "title: Notes\n"
                                       "bar button: Details\n"
                                       "field: (New note)\n"
                                       "button: Add\n"
                                       "label: No notes\n"
                                       "button: Clear all\n"
                                       "tab: Notes\n"
                                       "tab: About\n");
    // The style checked here is the one set during launch.
    EXPECT_EQ(ui::Application::shared()->statusBarStyle(), ui::StatusBarStyle::LightContent);
}

TEST_F(SampleScreenTest, TypingGoesThroughTheDelegateAndReturnAddsTheNote) {
    driver.tap("New note");
    EXPECT_TRUE(fixture.device().keyboard()->isShown());
    driver.type("Read chapter twelve");
    // The delegate takes ten characters; the rest is dropped as a phone drops them.
    EXPECT_EQ(driver.findViewAs<ui::TextField>("#noteField")->text(), "Read chapt");
    // Return reaches textFieldShouldReturn, which adds the ten characters that were kept.
    driver.pressReturn();
    driver.expect("1 note");
    // A newline in the typed text acts as a press of return, so this adds the second note.
    driver.type("Lab\n");
    driver.expect("2 notes");
    driver.clear();
    driver.type("abc");
    // A deletion passes the delegate's check: for "abc" with one unit removed, 3 + 0 - 1 = 2.
    driver.backspace();
    EXPECT_EQ(driver.findViewAs<ui::TextField>("#noteField")->text(), "ab");
}

TEST_F(SampleScreenTest, WhileEditingATapOnlyEndsTheEditing) {
    driver.tap("New note");
    driver.type("x");
    // The recogniser takes a tap on a plain part of the screen, so nothing under it acts.
    driver.tap("No notes");
    // The recogniser's endEditing: left no first responder, which also hides the keyboard.
    EXPECT_FALSE(fixture.device().window()->firstResponder());
    EXPECT_FALSE(fixture.device().keyboard()->isShown());
    driver.expect("No notes");
    // Without editing, the button works.
    driver.tap("Add");
    driver.expect("1 note");
}

TEST_F(SampleScreenTest, WhileEditingAButtonTakesItsOwnTap) {
    driver.tap("New note");
    driver.type("x");
    // As on the phone, an enabled button acts ahead of the recogniser above it; the editing goes on.
    driver.tap("Add");
    driver.expect("1 note");
    // The field keeps first responder, so the recogniser was never triggered.
    EXPECT_TRUE(fixture.device().window()->firstResponder());
}

TEST_F(SampleScreenTest, AlertsAreReadAndAnsweredAndTheirHandlersRun) {
    // The field is empty, so Add takes the alert path in addNote.
    driver.tap("Add");
    ASSERT_TRUE(driver.hasAlert());
    EXPECT_EQ(driver.alertTitle(), "Empty note");
    EXPECT_EQ(driver.alertMessage(), "Type something first.");
    EXPECT_EQ(driver.alertActions(), std::vector<std::string>{"OK"});
    driver.expect("Type something");
    // While the alert is up, the controls beneath it cannot be tapped, and the driver throws
    // instead.
    EXPECT_THROW(driver.tap("Clear all"), device::DriverError);
    driver.tapAlertAction("OK");
    EXPECT_FALSE(driver.hasAlert());
    // The OK handler put the field back in focus.
    EXPECT_EQ(fixture.device().window()->firstResponder(), driver.findView("#noteField"));
}

TEST_F(SampleScreenTest, AnActionSheetAnimatesAConstraintAndTheDriverSettlesIt) {
    auto field = driver.findView("#noteField");
    double before = field->frame().minY();
    driver.tap("Clear all");
    EXPECT_EQ(driver.alertActions(), (std::vector<std::string>{"Yes", "No"}));
    double start = fixture.device().runLoop().now();
    driver.tapAlertAction("Yes");
    // The field's top edge moves by exactly the 20 that clearAll added to its constraint.
    EXPECT_EQ(field->frame().minY(), before + 20);
    auto record = fixture.device().window()->animationLog().last(*field, "frame");
    ASSERT_TRUE(record);
    // The clock moved to the end of what the tap started, no further.
    EXPECT_DOUBLE_EQ(fixture.device().runLoop().now(), record->endTime());
    EXPECT_GT(record->endTime(), start);
}

// The test builds its own sheet over the field that is being edited, rather than using the app's
// sheets.
TEST_F(SampleScreenTest, AnActionSheetLiesOverTheKeyboardAndTakesTheTapsThere) {
    driver.tap("New note");
    auto window = fixture.device().window();
    auto keyboard = fixture.device().keyboard();
    ASSERT_TRUE(keyboard->isShown());
    bool kept = false;
    auto sheet = ui::AlertController::create("Keep the draft?", "", ui::AlertControllerStyle::ActionSheet);
    sheet->addAction(ui::AlertAction::create("Keep", ui::AlertActionStyle::Default,
                                             [&kept](const auto&) { kept = true; }));
    sheet->addAction(ui::AlertAction::create("Discard", ui::AlertActionStyle::Cancel));
    window->topViewController()->presentViewControllerAnimatedCompletion(sheet, true, {});
    // Settling finishes the presentation, so the geometry read below is final.
    fixture.device().settle();

    // The sheet's buttons lie where the keyboard is, and a tap there reaches them.
    auto keep = sheet->actionButtons().front();
    auto frame = keep->convertRectToView(keep->bounds(), nullptr);
    ASSERT_TRUE(keyboard->frame().contains(frame.center()));
    EXPECT_EQ(window->hitTest(frame.center()).get(), keep.get());
    // Drawn over the keyboard: beside the title, the sheet's own white, not the keyboard's grey.
    auto image = device::Renderer(device::Device::Scale).render(*window);
    // Pixel coordinates are points times the device scale; the point sampled is 4 points in from
    // the button's left edge, at its vertical middle.
    auto beside = image->pixelAt(static_cast<int>((frame.minX() + 4) * device::Device::Scale),
                                 static_cast<int>(frame.midY() * device::Device::Scale));
    EXPECT_GT(beside.red, 240);
    EXPECT_EQ(beside.red, beside.blue);

    driver.tapAlertAction("Keep");
    EXPECT_TRUE(kept);
    EXPECT_FALSE(driver.hasAlert());
    // The editing goes on under it; the keyboard is back on top of the screen.
    EXPECT_TRUE(keyboard->isShown());
    // Once the sheet is gone, the same point reaches the keyboard again.
    EXPECT_EQ(window->hitTest(frame.center()).get(), keyboard.get());
}

TEST_F(SampleScreenTest, PushBackAndTabs) {
    driver.tap("New note");
    driver.type("Essay\n");
    driver.tap("Details");
    driver.expect("Last note: Essay");
    // The notes screen is covered by the pushed detail screen.
    EXPECT_FALSE(driver.isVisible("No notes"));
    driver.back();
    driver.expect("1 note");
    driver.selectTab("About");
    EXPECT_TRUE(driver.isVisible("About"));
    EXPECT_FALSE(driver.isVisible("1 note"));
    driver.selectTab("Notes");
    driver.expect("1 note");
}

TEST_F(SampleScreenTest, FailuresSayWhatWasSoughtAndWhatIsVisible) {
    try {
        driver.tap("Sign In");
        FAIL() << "tapping a missing element did not fail";
    } catch (const device::DriverError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("\"Sign In\""), std::string::npos) << message;
        EXPECT_NE(message.find("button: Clear all"), std::string::npos) << message;
    }
    EXPECT_THROW(driver.expect("Nothing like this"), device::DriverError);
    // Typing with no focused field, going back with nothing pushed, and reading a title with no
    // alert all throw.
    EXPECT_THROW(driver.type("x"), device::DriverError);
    EXPECT_THROW(driver.back(), device::DriverError);
    EXPECT_THROW(driver.alertTitle(), device::DriverError);
}

TEST_F(SampleScreenTest, TheDeviceStaysUprightWhenTheApplicationSaysPortraitOnly) {
    // rotate returns the orientation the device ends up in, and the delegate allows only portrait.
    EXPECT_EQ(fixture.device().rotate(ui::InterfaceOrientation::LandscapeLeft),
              ui::InterfaceOrientation::Portrait);
}

TEST_F(SampleScreenTest, TeardownLeavesNoApplicationBehind) {
    std::weak_ptr<ui::Window> window = fixture.device().window();
    fixture.device().terminate();
    EXPECT_FALSE(ui::Application::shared());
    // The weak pointer expiring shows that nothing else still holds the window after termination.
    EXPECT_TRUE(window.expired());
}

} // namespace
