// The README's picture of the activate screen. Nothing in the application opens that screen, so no
// scenario can reach it: this test presents it from the Home tab in the modal shell, fills it in and
// draws it. With TAVRIN_SCREENSHOTS set to a folder (scripts/screenshots sets it), the picture is saved
// there as tavrin-activate.png; without it, into the test's own scratch folder.

#include "HomeScreenFixture.h"

#include "home/SelectClassesViewController.h"
#include "home/SetLocationStatusViewController.h"
#include "shell/tvModalNavigationController.h"
#include "widgets/MultiLineFieldTextView.h"

#include "graphics/Color.h"
#include "graphics/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path pictureFolder(const std::filesystem::path& otherwise) {
    const char* folder = std::getenv("TAVRIN_SCREENSHOTS");
    return folder && *folder ? std::filesystem::path(folder) : otherwise;
}

TEST(ActivateScreenPicture, TheFilledInFormIsDrawnWholeWithTheKeyboardAway) {
    HomeScreenFixture home;
    home.launchWithClasses({"BIO 180", "CHEM 142", "MATH 126"});
    auto screen = SetLocationStatusViewController::createWithDelegateClassTitleCurrLocation(
        home.home(), "CHEM 142", "Halvorsen Library");
    auto shell = tvModalNavigationController::createWithRootViewControllerWithDelegate(
        screen, home.home()->sharedAs<tvModalNavigationControllerDelegate>());
    home.home()->navigationController()->presentViewControllerAnimatedCompletion(shell, true, nullptr);
    home.settle();

    auto& driver = home.driver();
    driver.tap("#statusField");
    driver.type("titration lab write-up");
    // Return in the status field hides the keyboard, so the whole form shows, the Post button included.
    driver.pressReturn();
    ASSERT_EQ(home.app().appDelegate()->window()->firstResponder(), nullptr);

    driver.expect("CHEM 142");
    driver.expect("Halvorsen Library");
    driver.expect("titration lab write-up");
    EXPECT_EQ(screen->charsRemainingLabel()->text(), "38");
    EXPECT_TRUE(driver.isVisible("Post"));
    // With a location entered the button stands on the accent colour.
    EXPECT_EQ(screen->buttonView()->backgroundColor(), graphics::Color::accent());

    auto folder = pictureFolder(home.folder());
    std::filesystem::create_directories(folder);
    auto picture = folder / "tavrin-activate.png";
    driver.screenshot(picture.string());
    auto image = graphics::Image::fromFile(picture);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 750);
    EXPECT_EQ(image->pixelHeight(), 1334);
}

} // namespace
