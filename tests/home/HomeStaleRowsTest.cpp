// Row indices the home screen keeps (the row being activated, the top row of the latest activation,
// the tags of a row's field and button) checked against the class list of the moment: a list that
// changed on the Me tab, or a row that now shows another class, never crashes the screen or writes
// to the wrong class.

#include "HomeScreenFixture.h"

#include "home/EnrolledClass.h"
#include "home/SelectClassesSelectedWithTextFieldTableViewCell.h"
#include "home/SelectClassesViewController.h"
#include "shell/AppDelegate.h"
#include "shell/tvTabBarController.h"
#include "widgets/MultiLineFieldTextView.h"

#include "backend/User.h"
#include "model/UserKeys.h"
#include "ui/Button.h"
#include "ui/TableView.h"

#include <gtest/gtest.h>

namespace {

using ActiveCell = SelectClassesSelectedWithTextFieldTableViewCell;
using Json = nlohmann::json;
using Titles = std::vector<std::string>;

Titles manyClasses() {
    Titles titles;
    for (int i = 10; i < 22; ++i)
        titles.push_back("HIST " + std::to_string(i * 10));
    return titles;
}

class HomeStaleRowsTest : public ::testing::Test {
protected:
    HomeScreenFixture home;
};

TEST_F(HomeStaleRowsTest, AListThatShrankOnTheMeTabWhileARowWasEdited) {
    home.launchWithClasses({"ART 101", "BIO 180", "CSE 142"});
    home.enterPlace("Halvorsen Library");
    home.driver().tapRow(2);
    home.driver().type("loops");
    ASSERT_EQ(home.home()->editCellIndex(), 2);

    // The keyboard covers the tab bar, so the Me tab is chosen by the tab bar controller itself, as
    // the application's own code would. Leaving the tab ends the editing, which commits the status
    // of the class the row still shows; the list shrinks while the Me tab is shown.
    home.app().appDelegate()->tabBarController()->setSelectedIndex(2);
    home.settle();
    EXPECT_EQ(home.editedStatusField(), nullptr);
    EXPECT_EQ(home.stored().at(UserKeys::activeClasses), Json::array({"CSE 142"}));
    home.setLocalClasses({"ART 101"});
    home.driver().selectTab("Home");

    auto screen = home.home();
    EXPECT_EQ(screen->editCellIndex(), -1);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1u);
    EXPECT_EQ(screen->classInfo().size(), 1u);
    auto stored = home.stored();
    EXPECT_EQ(stored.at(UserKeys::currentClasses), Json::array({"ART 101"}));
    EXPECT_EQ(stored.at(UserKeys::activeClasses), Json::array());
    EXPECT_EQ(stored.at(UserKeys::statuses), Json::array());
}

TEST_F(HomeStaleRowsTest, TheTopRowOfAnOldActivationIsNotScrolledToOnceItIsGone) {
    auto titles = manyClasses();
    home.launchWithClasses(titles);
    home.enterPlace("Halvorsen Library");
    home.activate(10, "the treaty");
    auto screen = home.home();
    ASSERT_GT(screen->topCellIndex(), 0);

    home.driver().selectTab("Me");
    home.setLocalClasses({titles[10], titles[0]});
    home.driver().selectTab("Home");

    // Editing the status of the active row that is left ends with no scroll to the missing row.
    home.driver().tap("the treaty");
    ASSERT_NE(home.editedStatusField(), nullptr);
    home.driver().type(" of 1648");
    home.driver().pressReturn();
    EXPECT_EQ(home.stored().at(UserKeys::statuses), Json::array({"the treaty of 1648"}));
}

struct StaleCase {
    const char* name;
    Titles listNow;
};

// The list changes under a field being edited (as a reload with another list would leave it): the
// editing ends without a write when its tag no longer names the class it was editing.
TEST_F(HomeStaleRowsTest, AFieldWhoseRowNoLongerNamesItsClassCommitsNothing) {
    const std::vector<StaleCase> cases{
        {"the row is gone", {"ART 101"}},
        {"the row shows another class", {"ART 101", "CSE 142", "BIO 180"}},
        {"the row names a class without a record", {"ART 101", "MATH 999", "CSE 142"}},
        {"no classes at all", {}},
    };
    home.launchWithClasses({"ART 101", "BIO 180", "CSE 142"});
    home.enterPlace("Halvorsen Library");
    auto screen = home.home();
    const Titles listed{"ART 101", "BIO 180", "CSE 142"};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        home.driver().tapRow(1);
        home.driver().type("cells");
        auto field = home.editedStatusField();
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(field->tag(), 1);

        screen->setCurrentClasses(testCase.listNow);
        field->resignFirstResponder();
        // The table itself still shows the listed rows.
        screen->setCurrentClasses(listed);
        home.settle();

        EXPECT_EQ(screen->editCellIndex(), -1);
        EXPECT_TRUE(screen->view()->gestureRecognizers().empty());
        EXPECT_TRUE(screen->activeClassesArr().empty());
        EXPECT_TRUE(screen->statuses().empty());
        EXPECT_EQ(screen->classInfo().at("BIO 180")->status(), "");
        EXPECT_EQ(screen->classInfo().at("CSE 142")->status(), "");
        EXPECT_FALSE(home.currentUser()->isDirty());
        // Put the row back for the next case.
        screen->classInfo().at("BIO 180")->setActive(false);
        screen->setActiveClasses(0);
        screen->reloadTable();
    }
}

TEST_F(HomeStaleRowsTest, ARowBeingActivatedThatIsGoneIsNotAskedForItsField) {
    home.launchWithClasses({"ART 101"});
    auto screen = home.home();
    for (std::int64_t row : {1, 7, 1000}) {
        screen->setEditCellIndex(row);
        screen->reloadTable();
        EXPECT_EQ(home.editedStatusField(), nullptr) << row;
    }
}

TEST_F(HomeStaleRowsTest, ADeactivateButtonWhoseTagNamesNoClassAsksNothing) {
    home.launchWithClasses({"ART 101", "BIO 180"});
    home.enterPlace("Halvorsen Library");
    home.activate(1, "cells");
    auto cell = home.cellAt<ActiveCell>(1);
    ASSERT_NE(cell, nullptr);

    home.home()->setCurrentClasses({"ART 101"});
    home.tapView(cell->activeButton());
    EXPECT_FALSE(home.driver().hasAlert());
    EXPECT_EQ(home.home()->activeClassesArr(), Titles{"BIO 180"});
}

TEST_F(HomeStaleRowsTest, ADeactivationOfATitleWithoutARecordChangesNothing) {
    home.launchWithClasses({"ART 101"});
    home.enterPlace("Halvorsen Library");
    home.activate(0, "sketching");
    auto screen = home.home();
    screen->alertSelectedOkForClass("MATH 999");
    home.settle();
    EXPECT_EQ(screen->activeClasses(), 1u);
    EXPECT_EQ(home.stored().at(UserKeys::activeClasses), Json::array({"ART 101"}));
    EXPECT_FALSE(home.currentUser()->isDirty());
}

} // namespace
