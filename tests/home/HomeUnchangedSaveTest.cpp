// Home saves the student at every appearance; coming back to it with nothing changed must cost no
// write to the store, while a change made on the way is still saved.

#include "HomeScreenFixture.h"

#include "home/SelectClassesViewController.h"

#include "backend/Client.h"
#include "backend/User.h"
#include "backend/store/Store.h"
#include "model/UserKeys.h"

#include <gtest/gtest.h>

namespace {

class HomeUnchangedSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.launchWithClasses({"BIO 180"});
        home.enterPlace("Halvorsen Library");
        home.activate(0, "lab report");
        while (home.driver().hasAlert())
            home.driver().tapAlertAction(home.driver().alertActions().front());
    }

    std::uint64_t writes() const { return backend::Client::shared().store()->writtenCommits(); }

    HomeScreenFixture home;
};

} // namespace

TEST_F(HomeUnchangedSaveTest, BackFromTheFindScreenWithNothingChangedWritesNothing) {
    auto before = writes();
    for (int visit = 0; visit < 2; ++visit) {
        home.driver().tap("BIO 180");
        ASSERT_NE(home.findScreen(), nullptr);
        home.driver().back();
        ASSERT_EQ(home.findScreen(), nullptr);
    }
    EXPECT_EQ(writes(), before);
    EXPECT_FALSE(home.currentUser()->isDirty());
    EXPECT_EQ(home.stored()[UserKeys::statuses], nlohmann::json::array({"lab report"}));
}

TEST_F(HomeUnchangedSaveTest, AChangeMadeAwayFromHomeIsSavedOnTheWayBack) {
    home.driver().tap("BIO 180");
    ASSERT_NE(home.findScreen(), nullptr);
    auto before = writes();
    home.currentUser()->setObjectForKey("Suzzallo Library", UserKeys::locationName);
    home.driver().back();
    EXPECT_EQ(writes(), before + 1);
    EXPECT_EQ(home.stored()[UserKeys::locationName], "Suzzallo Library");
}
