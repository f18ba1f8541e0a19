// Taps that need a place name, and opening the find screen from an active row: the sorted active
// classes, the highlighted one and the student's position.

#include "HomeScreenFixture.h"

#include "home/EnrolledClass.h"
#include "home/FindTavrinsViewController.h"
#include "home/SelectClassesSelectedWithTextFieldTableViewCell.h"
#include "home/SelectClassesViewController.h"

#include "model/UserKeys.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

using Titles = std::vector<std::string>;

// Checks the row taps that depend on the entered place, and the data handed to the find screen
// when an active row is tapped. Each test launches a HomeScreenFixture with a class list, usually
// enters a place and activates some rows. It then taps by row or by title through the driver, and
// reads the find screen back from the fixture. The sorting cases build a fresh fixture for each
// case inside one plain test, so no screen state carries over from one case to the next.
class SelectClassesFindTest : public ::testing::Test {
protected:
    HomeScreenFixture home;
};

TEST_F(SelectClassesFindTest, AnInactiveRowWithoutAPlaceAsksForOneAndOkGoesToTheField) {
    home.launchWithClasses({"ART 101"});
    // No place was entered, so this tap raises the alert instead of activating the row.
    home.driver().tapRow(0);

    ASSERT_TRUE(home.driver().hasAlert());
    EXPECT_EQ(home.driver().alertTitle(),
              "You must enter a location before becoming available in your classes.");
    EXPECT_EQ(home.driver().alertMessage(), "");
    EXPECT_EQ(home.driver().alertActions(), Titles{"OK"});
    EXPECT_FALSE(home.home()->classInfo().at("ART 101")->active());
    EXPECT_EQ(home.home()->activeClasses(), 0u);

    home.driver().tapAlertAction("OK");
    // OK moves keyboard focus to the place field, which is checked through the window's first
    // responder.
    EXPECT_EQ(home.app().appDelegate()->window()->firstResponder(), home.home()->locationField());
    EXPECT_FALSE(home.home()->classInfo().at("ART 101")->active());
}

TEST_F(SelectClassesFindTest, AnActiveRowWithoutAPlaceSaysOneIsRequired) {
    home.launchWithClasses({"ART 101"});
    home.enterPlace("Halvorsen Library");
    home.activate(0, "sketching");
    // The student empties the place afterwards.
    home.driver().tap("#locationField");
    home.driver().clear();
    home.driver().pressReturn();
    ASSERT_EQ(home.home()->location(), "");

    home.driver().tap("ART 101");
    ASSERT_TRUE(home.driver().hasAlert());
    EXPECT_EQ(home.driver().alertTitle(), "A location is required.");
    EXPECT_EQ(home.driver().alertMessage(), "Please enter your current location in the location field.");
    home.driver().tapAlertAction("OK");
    // After OK no find screen was pushed, and the row stays active.
    EXPECT_EQ(home.findScreen(), nullptr);
    EXPECT_TRUE(home.home()->classInfo().at("ART 101")->active());
}

// One sorting scenario: the titles listed, the rows activated in that order, the title tapped, the
// sorted list expected and the tapped title's index in it.
struct SortCase {
    const char* name;
    Titles listed;
    std::vector<std::size_t> activationOrder;
    std::string tapped;
    Titles expected;
    std::uint64_t index;
};

// The find screen gets every active class sorted without regard to case, whatever the order of the
// published lists, and the tapped class's place in that order.
TEST(SelectClassesFindOrderTest, TheFindScreenGetsTheSortedActiveClassesAndTheTappedIndex) {
    // In the second case rows 0, 2 and 1 are activated, so Calc, Art and bio are active and dance
    // is left out. Sorted without regard to case they read Art, bio, Calc, which puts bio at index
    // 1.
    const std::vector<SortCase> cases{
        {"b A c", {"b", "A", "c"}, {2, 0, 1}, "c", {"A", "b", "c"}, 2},
        {"case ignored", {"Calc", "bio", "Art", "dance"}, {0, 2, 1}, "bio", {"Art", "bio", "Calc"}, 1},
    };
    for (const auto& testCase : cases) {
        // SCOPED_TRACE attaches the case name to any failure reported during this iteration.
        SCOPED_TRACE(testCase.name);
        HomeScreenFixture fixture;
        fixture.launchWithClasses(testCase.listed);
        fixture.enterPlace("Halvorsen Library");
        for (auto row : testCase.activationOrder)
            fixture.activate(row, "working");

        fixture.driver().tap(testCase.tapped);
        auto finder = fixture.findScreen();
        ASSERT_NE(finder, nullptr);
        EXPECT_EQ(finder->classList(), testCase.expected);
        EXPECT_EQ(finder->highlightedClassIndex(), testCase.index);
        fixture.driver().expect("Find Tavrins");
        // No position has arrived yet.
        EXPECT_EQ(finder->currentLocation(), (location::Position{0, 0}));
    }
}

TEST_F(SelectClassesFindTest, TheFindScreenGetsTheLatestPosition) {
    home.launchWithClasses({"ART 101", "BIO 180"});
    home.enterPlace("Halvorsen Library");
    home.activate(1, "cells");
    // Two positions arrive, and the find screen must get the second one, the last delivered.
    home.moveDevice({47.6551, -122.3049});
    home.moveDevice({47.6562, -122.3101});

    home.driver().tap("BIO 180");
    auto finder = home.findScreen();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->classList(), Titles{"BIO 180"});
    EXPECT_EQ(finder->highlightedClassIndex(), 0u);
    EXPECT_EQ(finder->currentLocation(), (location::Position{47.6562, -122.3101}));

    // Coming back is an appearance like any other: the lists are published again.
    home.driver().back();
    EXPECT_EQ(home.findScreen(), nullptr);
    EXPECT_EQ(home.stored().at(UserKeys::activeClasses), nlohmann::json::array({"BIO 180"}));
}

TEST_F(SelectClassesFindTest, WithLocationRefusedTheFindScreenGetsZeroZero) {
    // Authorization is refused before launch, so the position set here never reaches the screen
    // and no latitude is stored.
    home.device().positionSource()->setAuthorizationRefused(true);
    home.device().positionSource()->setLocation(47.6551, -122.3049);
    home.launchWithClasses({"ART 101"});
    home.enterPlace("Halvorsen Library");
    home.activate(0, "sketching");
    home.driver().tap("ART 101");
    ASSERT_NE(home.findScreen(), nullptr);
    EXPECT_EQ(home.findScreen()->currentLocation(), (location::Position{0, 0}));
    EXPECT_FALSE(home.stored().contains(UserKeys::latitude));
}

} // namespace
