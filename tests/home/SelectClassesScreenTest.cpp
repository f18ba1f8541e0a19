// The home screen's appearances: the rows of the local class list, the background label, the lists
// published at each appearance, and what a class keeps from one appearance to the next.

#include "HomeScreenFixture.h"

#include "home/EnrolledClass.h"
#include "home/SelectClassesViewController.h"

#include "backend/User.h"
#include "foundation/UserDefaults.h"
#include "location/LocationManager.h"
#include "model/LocalClassList.h"
#include "model/UserKeys.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

namespace {

using Titles = std::vector<std::string>;

// Covers what the home screen does each time it appears. It builds one row for each class in the
// locally stored list, shows a label in place of rows when there are none, and publishes the
// current, active and status lists to the signed-in user in a single save. Tests switch tabs to
// make the screen disappear and reappear, replace the local list while Home is hidden, or start a
// new launch to get a fresh screen. The fixture's stored() reads what the backend holds, while
// currentUser() shows keys that are still unsaved.
class SelectClassesScreenTest : public ::testing::Test {
protected:
    HomeScreenFixture home;
};

// Both the absent list and the empty one read as no classes.
class NoClassesTest : public ::testing::TestWithParam<bool> {
protected:
    HomeScreenFixture home;
};

// The parameter picks how the list goes missing: true removes the key, false stores an empty list.
// Either way this happens before sign-up and launch.
TEST_P(NoClassesTest, ShowTheLabelAndPublishThreeEmptyLists) {
    if (GetParam())
        foundation::UserDefaults::standard().removeObject(LocalClassList::key);
    else
        home.setLocalClasses({});
    home.signUpStudent();
    home.launch();

    auto table = home.home()->tableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0u);
    auto label = std::dynamic_pointer_cast<ui::Label>(table->backgroundView());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Go to Me tab to add your classes.");
    // The label's frame must equal the table's bounds, whatever size layout gave the table.
    EXPECT_EQ(label->frame(), (graphics::Rect{0, 0, table->bounds().width(), table->bounds().height()}));
    EXPECT_EQ(label->font().name(), "HelveticaNeue-Light");
    EXPECT_EQ(label->font().pointSize(), 18);
    EXPECT_EQ(label->textColor(), graphics::Color::midGrey());
    EXPECT_EQ(label->textAlignment(), graphics::TextAlignment::Center);
    home.driver().expect("Go to Me tab to add your classes.");

    auto stored = home.stored();
    // Even with no classes, the appearance writes each of the three keys as an empty array, and it
    // leaves nothing unsaved on the user.
    for (const char* key : {UserKeys::currentClasses, UserKeys::activeClasses, UserKeys::statuses})
        EXPECT_EQ(stored.at(key), nlohmann::json::array()) << key;
    EXPECT_FALSE(home.currentUser()->isDirty());
}

INSTANTIATE_TEST_SUITE_P(AbsentOrEmpty, NoClassesTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Absent" : "Empty"; });

TEST_F(SelectClassesScreenTest, TheThreeListsTravelTogetherInTheAppearanceSave) {
    home.setLocalClasses({"MATH 126"});
    home.signUpStudent();
    // The save made at launch is refused. The later appearance below saves normally.
    home.app().backend().faults().refuseNextSave();
    home.launch();

    // The refused save stored none of them, and the user object still holds all three.
    for (const char* key : {UserKeys::currentClasses, UserKeys::activeClasses, UserKeys::statuses}) {
        EXPECT_FALSE(home.isStored(key)) << key;
        EXPECT_TRUE(home.currentUser()->isDirtyForKey(key)) << key;
    }
    home.driver().selectTab("Messages");
    // Leaving for Messages and coming back is a new appearance, and its save now stores the lists.
    home.driver().selectTab("Home");
    EXPECT_EQ(home.stored().at(UserKeys::currentClasses), nlohmann::json::array({"MATH 126"}));
}

TEST_F(SelectClassesScreenTest, EachListedClassIsAnInactiveRowInListOrder) {
    const Titles titles{"PHYS 121", "CHEM 142", "cse 143"};
    home.launchWithClasses(titles);

    auto screen = home.home();
    EXPECT_EQ(screen->title(), "Tavrin");
    home.driver().expect("Tavrin");
    EXPECT_EQ(screen->currentClasses(), titles);
    auto table = screen->tableView();
    EXPECT_EQ(table->backgroundView(), nullptr);
    // ASSERT stops the test here, before the loops index rows or titles that are not there.
    ASSERT_EQ(table->numberOfRowsInSection(0), titles.size());
    for (std::size_t row = 0; row < titles.size(); ++row) {
        EXPECT_EQ(table->rectForRowAtIndexPath({row, 0}).height(), 87);
        home.driver().expect(titles[row]);
    }
    for (const auto& title : titles) {
        // ASSERT first, so a missing title ends the test before at() is reached.
        ASSERT_TRUE(screen->classInfo().count(title)) << title;
        auto record = screen->classInfo().at(title);
        EXPECT_EQ(record->classTitle(), title);
        EXPECT_FALSE(record->active());
        EXPECT_EQ(record->status(), "");
    }
    auto stored = home.stored();
    EXPECT_EQ(stored.at(UserKeys::currentClasses), nlohmann::json(titles));
    EXPECT_EQ(stored.at(UserKeys::activeClasses), nlohmann::json::array());
    EXPECT_EQ(screen->locationField()->placeholder(), "Where are you?");
    // -1 is the value editCellIndex holds when no row is being edited.
    EXPECT_EQ(screen->editCellIndex(), -1);
    // The place field sits at the top, the table below it down to the bottom of the screen's view.
    auto field = screen->locationField()->convertRectToView(screen->locationField()->bounds(), nullptr);
    auto list = table->convertRectToView(table->bounds(), nullptr);
    auto root = screen->view()->convertRectToView(screen->view()->bounds(), nullptr);
    EXPECT_LE(field.maxY(), list.minY());
    EXPECT_EQ(list.maxY(), root.maxY());
    EXPECT_EQ(list.width(), root.width());
}

TEST_F(SelectClassesScreenTest, AClassRemovedOnTheMeTabLeavesBothListsAtTheNextAppearance) {
    home.launchWithClasses({"ART 101", "BIO 180", "CSE 142"});
    home.enterPlace("Halvorsen Library");
    home.activate(0, "sketching");
    home.activate(1, "cells");
    home.activate(2, "loops");
    ASSERT_EQ(home.stored().at(UserKeys::activeClasses).size(), 3u);

    home.driver().selectTab("Me");
    // The local list is replaced while Home is hidden. BIO 180 drops out, and ECON 200 comes in as
    // inactive.
    home.setLocalClasses({"ART 101", "CSE 142", "ECON 200"});
    home.driver().selectTab("Home");

    auto screen = home.home();
    EXPECT_FALSE(screen->classInfo().count("BIO 180"));
    ASSERT_TRUE(screen->classInfo().count("ECON 200"));
    EXPECT_FALSE(screen->classInfo().at("ECON 200")->active());
    EXPECT_EQ(screen->activeClasses(), 2u);
    EXPECT_EQ(screen->activeClassesArr().size(), 2u);

    // The two still listed keep their flags and statuses, parallel in whatever order.
    auto stored = home.stored();
    EXPECT_EQ(stored.at(UserKeys::currentClasses), nlohmann::json::array({"ART 101", "CSE 142", "ECON 200"}));
    const auto& active = stored.at(UserKeys::activeClasses);
    const auto& statuses = stored.at(UserKeys::statuses);
    ASSERT_EQ(active.size(), 2u);
    ASSERT_EQ(statuses.size(), 2u);
    // The two lists are paired by index into a map, so the check holds whatever order the
    // appearance writes them in.
    std::map<std::string, std::string> published;
    for (std::size_t i = 0; i < active.size(); ++i)
        published[active[i]] = statuses[i];
    EXPECT_EQ(published,
              (std::map<std::string, std::string>{{"ART 101", "sketching"}, {"CSE 142", "loops"}}));
    home.driver().expect("sketching");
    home.driver().expect("loops");
}

TEST_F(SelectClassesScreenTest, ANewHomeScreenStartsWithEveryClassInactive) {
    home.launchWithClasses({"ART 101"});
    home.enterPlace("Halvorsen Library");
    home.activate(0, "sketching");
    ASSERT_EQ(home.stored().at(UserKeys::activeClasses), nlohmann::json::array({"ART 101"}));

    // The next run of the program makes a new home screen.
    home.app().backend().use(home.app().backend().makeClient("device"));
    home.launch();
    EXPECT_FALSE(home.home()->classInfo().at("ART 101")->active());
    EXPECT_EQ(home.home()->location(), "");
    EXPECT_EQ(home.stored().at(UserKeys::activeClasses), nlohmann::json::array());
    EXPECT_EQ(home.stored().at(UserKeys::statuses), nlohmann::json::array());
}

TEST_F(SelectClassesScreenTest, EveryAppearanceStartsANewLocationManager) {
    home.launchWithClasses({"ART 101"});
    auto first = home.home()->lm();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isUpdatingLocation());
    EXPECT_TRUE(first->isMonitoringSignificantLocationChanges());
    EXPECT_EQ(first->distanceFilter(), location::LocationManager::distanceFilterNone);
    // The weak pointer observes the first manager without keeping it alive once the local shared
    // pointer is reset.
    std::weak_ptr<location::LocationManager> released = first;
    first.reset();

    home.driver().selectTab("Messages");
    home.driver().selectTab("Home");
    // expired shows that nothing kept the first manager after the reappearance, and the new one is
    // already updating.
    EXPECT_TRUE(released.expired());
    EXPECT_TRUE(home.home()->lm()->isUpdatingLocation());
}

TEST_F(SelectClassesScreenTest, NobodySignedInPublishesNothing) {
    // The tab bar made at launch is never shown; even a screen shown without a current user writes
    // nothing and does not fail.
    home.setLocalClasses({"ART 101"});
    home.launch();
    auto screen = home.home();
    // Calling view() loads the view, and the begin/end pair drives a full appearance by hand,
    // because the tab bar is never shown.
    screen->view();
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    EXPECT_EQ(screen->currentUser(), nullptr);
    EXPECT_EQ(screen->currentClasses(), Titles{"ART 101"});
}

} // namespace
