// The home screen's four questions and notices: each in its own style and tinted with the accent colour.

#include "HomeScreenFixture.h"

#include "home/SelectClassesSelectedWithTextFieldTableViewCell.h"
#include "home/SelectClassesViewController.h"

#include "graphics/Color.h"
#include "model/UserKeys.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One alert to raise: the account values to launch with, the steps that bring the alert up, and
// the title and style it should have.
struct AlertCase {
    const char* name;
    std::map<std::string, backend::Value> account;
    std::function<void(HomeScreenFixture&)> raise;
    std::string title;
    ui::AlertControllerStyle style;
};

// Enters a place and activates row 0 with a status; on its own, this is the first activation the
// "Heads Up!" case needs.
void activateArt(HomeScreenFixture& home) {
    home.enterPlace("Halvorsen Library");
    home.activate(0, "sketching");
}

// Each case launches its own fixture, so each can start with different account values and no state
// carries over between cases.
TEST(SelectClassesAlertsTest, EachIsTintedWithTheAccentInItsOwnStyle) {
    const std::vector<AlertCase> cases{
        {"an inactive row without a place",
         {},
         [](HomeScreenFixture& home) { home.driver().tapRow(0); },
         "You must enter a location before becoming available in your classes.",
         ui::AlertControllerStyle::Alert},
        {"an active row without a place",
         {},
         [](HomeScreenFixture& home) {
             // The class is active first; its location is then cleared and confirmed with Return
             // before the row's title is tapped, which brings up the location notice.
             activateArt(home);
             home.driver().tap("#locationField");
             home.driver().clear();
             home.driver().pressReturn();
             home.driver().tap("ART 101");
         },
         "A location is required.",
         ui::AlertControllerStyle::Alert},
        {"the deactivate button",
         {},
         [](HomeScreenFixture& home) {
             activateArt(home);
             // Taps the row's deactivate button directly, which brings up an action sheet rather
             // than an alert.
             home.tapView(home.cellAt<SelectClassesSelectedWithTextFieldTableViewCell>(0)->activeButton());
         },
         "Done working on ART 101?",
         ui::AlertControllerStyle::ActionSheet},
        {"the first commit of an account that never activated",
         {{UserKeys::hasPreviouslyActivated, false}},
         activateArt,
         "Heads Up!",
         ui::AlertControllerStyle::Alert},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        HomeScreenFixture home;
        home.launchWithClasses({"ART 101"}, testCase.account);
        testCase.raise(home);

        // The alert just raised is the last controller the window presents, and the cast yields
        // null if that controller is not an alert.
        auto presented = home.app().appDelegate()->window()->presentedViewControllers();
        ASSERT_FALSE(presented.empty());
        auto alert = std::dynamic_pointer_cast<ui::AlertController>(presented.back());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), testCase.title);
        EXPECT_EQ(alert->preferredStyle(), testCase.style);
        // Every case expects the accent as the alert view's own tint.
        EXPECT_EQ(alert->view()->ownTintColor(), graphics::Color::accent());
    }
}

} // namespace
