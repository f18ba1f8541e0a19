// Home saves the student at every appearance; coming back to it, or launching, with nothing changed
// must cost no write to the store and no file flushed on the device, while a change made on the way is
// still saved.

#include "HomeScreenFixture.h"

#include "home/SelectClassesViewController.h"

#include "backend/Client.h"
#include "backend/SessionFile.h"
#include "backend/User.h"
#include "backend/store/Store.h"
#include "foundation/AtomicFile.h"
#include "model/UserKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

const location::Position Campus{47.6540, -122.3070};

// Files replaced and flushed on the device so far.
std::uint64_t syncs() {
    return foundation::AtomicFile::syncedWrites();
}

std::string sessionFile() {
    std::ifstream file(backend::SessionFile::pathIn(backend::Client::shared().deviceFolder()));
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class HomeUnchangedSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The phone stands somewhere no place is named: the student types one.
        home.setPlaces(nlohmann::json::array());
        home.moveDevice(Campus);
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

TEST_F(HomeUnchangedSaveTest, AVisitWithNothingChangedFlushesNoFile) {
    struct Visit {
        const char* away;
        std::function<void(device::Driver&)> goAway;
    };
    const std::vector<Visit> visits{
        {"Messages",
         [](device::Driver& driver) {
             driver.selectTab("Messages");
         }},
        {"Me",
         [](device::Driver& driver) {
             driver.selectTab("Me");
         }},
        {"the find screen",
         [](device::Driver& driver) {
             driver.tap("BIO 180");
         }},
    };
    auto session = sessionFile();
    ASSERT_FALSE(session.empty());
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.away);
        auto before = syncs();
        visit.goAway(home.driver());
        if (home.findScreen())
            home.driver().back();
        else
            home.driver().selectTab("Home");
        home.driver().expect("lab report");
        EXPECT_EQ(syncs(), before);
        EXPECT_EQ(sessionFile(), session);
    }
}

TEST_F(HomeUnchangedSaveTest, AClassAddedAwayIsOnTheDeviceAndInTheStoreOnTheWayBack) {
    home.driver().selectTab("Me");
    home.setLocalClasses({"BIO 180", "CHEM 142"});
    auto before = syncs();
    home.driver().selectTab("Home");
    EXPECT_GE(syncs(), before + 1);
    auto session = backend::SessionFile::read(backend::Client::shared().deviceFolder());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->user.values()[UserKeys::currentClasses],
              nlohmann::json::array({"BIO 180", "CHEM 142"}));
    EXPECT_EQ(home.stored()[UserKeys::currentClasses], nlohmann::json::array({"BIO 180", "CHEM 142"}));
}

namespace {

// A student whose last run ended on Home with no class active, at the place the phone named.
class HomeLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.setPlaces({{{"name", "Bean Counter Café"},
                         {"types", {"cafe", "establishment"}},
                         {"latitude", Campus.latitude},
                         {"longitude", Campus.longitude},
                         {"radius", 50}}});
        home.moveDevice(Campus);
        home.launchWithClasses({"BIO 180", "CHEM 142"});
        home.driver().expect("Bean Counter Café");
        home.device().terminate();
        // The next run of the program: a new backend client finds the session on the device.
        auto& backend = home.app().backend();
        backend.use(backend.makeClient("device"));
    }

    HomeScreenFixture home;
};

} // namespace

TEST_F(HomeLaunchTest, ALaunchWithNothingChangedFlushesNoFile) {
    auto session = sessionFile();
    auto commits = backend::Client::shared().store()->writtenCommits();
    auto before = syncs();
    home.launch();
    home.driver().expect("Bean Counter Café");
    EXPECT_EQ(syncs(), before);
    EXPECT_EQ(sessionFile(), session);
    EXPECT_EQ(backend::Client::shared().store()->writtenCommits(), commits);
}
