// Deactivating a class from its row's button, after the "Done working on ...?" question.

#include "HomeScreenFixture.h"

#include "home/EnrolledClass.h"
#include "home/SelectClassesSelectedWithTextFieldTableViewCell.h"
#include "home/SelectClassesTableViewCellUnselected.h"
#include "home/SelectClassesViewController.h"

#include "model/UserKeys.h"
#include "ui/Button.h"

#include <gtest/gtest.h>

namespace {

using ActiveCell = SelectClassesSelectedWithTextFieldTableViewCell;
using Json = nlohmann::json;

// Drives the deactivation of an already published class through the row's button and the yes/no
// question that follows. The test checks the screen's record, its active count, the cell type and
// the stored lists. SetUp launches with three classes, enters a place and activates each row with
// a status, so every test starts with all three published in row order. askToDeactivate must run
// before an alert action is tapped, because it is what opens the question and checks its wording.
class SelectClassesDeactivationTest : public ::testing::Test {
protected:
    // A place is entered before any activation, because a row tapped without one only raises the
    // place alert.
    void SetUp() override {
        home.launchWithClasses({"ART 101", "BIO 180", "CSE 142"});
        home.enterPlace("Halvorsen Library");
        home.activate(0, "sketching");
        home.activate(1, "cells");
        home.activate(2, "loops");
    }

    // Taps the deactivate button of the row and checks the question.
    void askToDeactivate(std::size_t row, const std::string& title) {
        // ASSERT failures return from this helper only, so the calling test goes on running, but
        // the failure is still recorded.
        auto cell = home.cellAt<ActiveCell>(row);
        ASSERT_NE(cell, nullptr);
        home.tapView(cell->activeButton());
        ASSERT_TRUE(home.driver().hasAlert());
        EXPECT_EQ(home.driver().alertTitle(), "Done working on " + title + "?");
        EXPECT_EQ(home.driver().alertMessage(), "");
        EXPECT_EQ(home.driver().alertActions(), (std::vector<std::string>{"Yes", "No"}));
    }

    HomeScreenFixture home;
};

TEST_F(SelectClassesDeactivationTest, NoChangesNothing) {
    askToDeactivate(1, "BIO 180");
    home.driver().tapAlertAction("No");

    auto screen = home.home();
    EXPECT_TRUE(screen->classInfo().at("BIO 180")->active());
    EXPECT_EQ(screen->activeClasses(), 3u);
    EXPECT_NE(home.cellAt<ActiveCell>(1), nullptr);
    // Answering No leaves the stored list as SetUp published it, and leaves no unsaved change on
    // the user.
    EXPECT_EQ(home.stored().at(UserKeys::activeClasses), Json::array({"ART 101", "BIO 180", "CSE 142"}));
    EXPECT_FALSE(home.currentUser()->isDirty());
}

TEST_F(SelectClassesDeactivationTest, YesRemovesTheClassFromBothListsAtItsPosition) {
    askToDeactivate(1, "BIO 180");
    home.driver().tapAlertAction("Yes");

    auto screen = home.home();
    auto record = screen->classInfo().at("BIO 180");
    EXPECT_FALSE(record->active());
    // Yes clears the status as well as the flag.
    EXPECT_EQ(record->status(), "");
    EXPECT_EQ(screen->activeClasses(), 2u);
    EXPECT_NE(home.cellAt<SelectClassesTableViewCellUnselected>(1), nullptr);
    // Index 1 is removed from both parallel lists, so ART 101 and CSE 142 stay paired with
    // sketching and loops.
    EXPECT_EQ(screen->activeClassesArr(), (std::vector<std::string>{"ART 101", "CSE 142"}));
    EXPECT_EQ(screen->statuses(), (std::vector<std::string>{"sketching", "loops"}));
    auto stored = home.stored();
    EXPECT_EQ(stored.at(UserKeys::activeClasses), Json::array({"ART 101", "CSE 142"}));
    EXPECT_EQ(stored.at(UserKeys::statuses), Json::array({"sketching", "loops"}));

    // Activated again later, it starts from an empty status and goes to the end of the lists.
    home.activate(1, "enzymes");
    EXPECT_EQ(home.stored().at(UserKeys::activeClasses), Json::array({"ART 101", "CSE 142", "BIO 180"}));
    EXPECT_EQ(home.stored().at(UserKeys::statuses), Json::array({"sketching", "loops", "enzymes"}));
}

// A class whose status was cleared is inactive but still published until the next appearance; its
// deactivation is then not counted twice.
TEST_F(SelectClassesDeactivationTest, ADeactivationCountsOnlyARealChange) {
    auto screen = home.home();
    screen->alertSelectedOkForClass("CSE 142");
    // The first OK for CSE 142 takes the count from 3 to 2. Repeating it leaves 2, so only an
    // answer for a class that is still active lowers the count.
    EXPECT_EQ(screen->activeClasses(), 2u);
    screen->alertSelectedOkForClass("CSE 142");
    EXPECT_EQ(screen->activeClasses(), 2u);
    screen->alertSelectedOkForClass("ART 101");
    screen->alertSelectedOkForClass("BIO 180");
    screen->alertSelectedOkForClass("BIO 180");
    EXPECT_EQ(screen->activeClasses(), 0u);
    EXPECT_TRUE(screen->activeClassesArr().empty());
    EXPECT_TRUE(screen->statuses().empty());
    // settle lets the pending save finish before the stored statuses are read back as an empty
    // array.
    home.settle();
    EXPECT_EQ(home.stored().at(UserKeys::statuses), Json::array());
}

} // namespace
