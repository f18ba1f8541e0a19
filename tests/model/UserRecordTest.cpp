/*
 * Tests the UserRecord readers and writers over backend user objects. Each reader returns a
 * default for a missing or wrongly typed value: empty text, an empty list, false, null or no
 * position. List readers drop entries that are not text, and statuses are paired with active
 * classes by their places in the stored lists. The save test runs a manual run loop, so each
 * background call completes only when the loop runs. It reads a saved user back through a second
 * client on the same store file, showing that a locally written position leaves with the next
 * save.
 */
#include "model/UserRecord.h"
#include "model/UserKeys.h"

#include "backend/Client.h"
#include "backend/File.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "foundation/RunLoop.h"
#include "model/Settings.h"
#include "support/AppTemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Titles = std::vector<std::string>;

TEST(UserRecordTest, MissingOrWronglyTypedValuesReadAsTheirDefaults) {
    // A bare user object has no values, so each reader falls back to its default.
    auto record = backend::Object::create(backend::User::ClassName);
    EXPECT_EQ(UserRecord::text(*record, UserKeys::firstName), "");
    EXPECT_EQ(UserRecord::textList(*record, UserKeys::currentClasses), Titles{});
    EXPECT_FALSE(UserRecord::flag(*record, UserKeys::hasPreviouslyActivated));
    EXPECT_EQ(UserRecord::profilePicture(*record), nullptr);
    EXPECT_FALSE(UserRecord::position(*record).has_value());

    // Every value below has the wrong type for its key: a number for a name, a string for a list,
    // a string for a flag and a file name for a picture.
    record->setObjectForKey(42, UserKeys::firstName);
    record->setObjectForKey("CSE 142", UserKeys::currentClasses);
    record->setObjectForKey("yes", UserKeys::hasPreviouslyActivated);
    record->setObjectForKey("image.png", UserKeys::profilePicture);
    record->setObjectForKey(backend::Value::List{"CSE 142", 3, true, "MATH 126"}, UserKeys::activeClasses);
    EXPECT_EQ(UserRecord::text(*record, UserKeys::firstName), "");
    EXPECT_EQ(UserRecord::textList(*record, UserKeys::currentClasses), Titles{});
    EXPECT_FALSE(UserRecord::flag(*record, UserKeys::hasPreviouslyActivated));
    EXPECT_EQ(UserRecord::profilePicture(*record), nullptr);
    // A mixed list keeps its text entries in order and drops the number and the boolean.
    EXPECT_EQ(UserRecord::textList(*record, UserKeys::activeClasses), (Titles{"CSE 142", "MATH 126"}));
}

TEST(UserRecordTest, APositionNeedsBothCoordinatesAsUsableNumbers) {
    struct Case {
        std::optional<backend::Value> latitude;
        std::optional<backend::Value> longitude;
        std::optional<location::Position> expected;
    };
    // Both coordinates must be present numbers within range. A string latitude, a latitude past
    // 90, a longitude past 180 or a NaN gives no position, while 0,0 is a real position.
    std::vector<Case> cases = {
        {0.0, 0.0, location::Position{0, 0}}, {47.5, -122.25, location::Position{47.5, -122.25}},
        {47.5, std::nullopt, std::nullopt},   {std::nullopt, -122.25, std::nullopt},
        {"47.5", -122.25, std::nullopt},      {91.0, 0.0, std::nullopt},
        {0.0, 180.5, std::nullopt},           {std::numeric_limits<double>::quiet_NaN(), 0.0, std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto record = backend::Object::create(backend::User::ClassName);
        if (cases[i].latitude)
            record->setObjectForKey(*cases[i].latitude, UserKeys::latitude);
        if (cases[i].longitude)
            record->setObjectForKey(*cases[i].longitude, UserKeys::longitude);
        // A fresh record for each case keeps one case's coordinates out of the next.
        EXPECT_EQ(UserRecord::position(*record), cases[i].expected) << "case " << i;
    }
}

TEST(UserRecordTest, StatusesPairWithActiveClassesByPosition) {
    auto record = backend::Object::create(backend::User::ClassName);
    // Pairing goes by place in the raw lists. Index 0 pairs "CSE 142" with "Lab 3", and the 7 at
    // index 1 takes "?" and is dropped along with it. Index 2 pairs "MATH 126" with "Proofs", and
    // "PHYS 121" at index 3 gets no status because the status list stops at three.
    record->setObjectForKey(backend::Value::List{"CSE 142", 7, "MATH 126", "PHYS 121"},
                            UserKeys::activeClasses);
    record->setObjectForKey(backend::Value::List{"Lab 3", "?", "Proofs"}, UserKeys::statuses);
    EXPECT_EQ(UserRecord::statusOfActiveClass(*record, "CSE 142"), "Lab 3");
    EXPECT_EQ(UserRecord::statusOfActiveClass(*record, "MATH 126"), "Proofs");
    // Written by a device that broke the parallel lists: no status rather than a wrong one.
    EXPECT_EQ(UserRecord::statusOfActiveClass(*record, "PHYS 121"), "");
    // A class that is not among the active ones has no status.
    EXPECT_EQ(UserRecord::statusOfActiveClass(*record, "ART 101"), "");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Lists every active text class in order, giving a class without a status an empty string.
    EXPECT_EQ(UserRecord::activeClassesWithStatuses(*record),
              (Pairs{{"CSE 142", "Lab 3"}, {"MATH 126", "Proofs"}, {"PHYS 121", ""}}));
    // A statuses value that is not a list leaves every class with an empty status.
    record->setObjectForKey(7, UserKeys::statuses);
    EXPECT_EQ(UserRecord::activeClassesWithStatuses(*record),
              (Pairs{{"CSE 142", ""}, {"MATH 126", ""}, {"PHYS 121", ""}}));
}

class UserRecordSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installs a manual run loop as the main one, so background calls finish only inside
        // runUntilIdle.
        foundation::RunLoop::installMain(loop);
        // The store file and device folder live in the test's temporary folder, and the lowest
        // password cost is used.
        client = backend::Client::create(folder / "store.sqlite", folder / "device",
                                         {backend::store::StoreOptions::PasswordCost::Minimum});
        backend::Client::install(client);
        // The registration call's result must test false before the same pair is set on the
        // client.
        ASSERT_FALSE(client->registerApplicationIdClientKey(settings.backendApplicationId(),
                                                            settings.backendClientKey()));
        client->setApplicationIdClientKey(settings.backendApplicationId(), settings.backendClientKey());
    }
    void TearDown() override {
        // Drains pending callbacks while the client is still installed, then resets the client and
        // removes the loop, in that order.
        loop->runUntilIdle();
        backend::Client::reset();
        foundation::RunLoop::installMain(nullptr);
    }

    std::shared_ptr<backend::User> signUp(const std::string& username) {
        auto user = backend::User::create();
        user->setUsername(username);
        user->setPassword("correct horse");
        user->setEmail(username + "@example.edu");
        user->setObjectForKey(Titles{}, UserKeys::currentClasses);
        bool succeeded = false;
        // The callback runs only when the loop runs, so succeeded is read after runUntilIdle.
        user->signUpInBackground([&](bool ok, std::optional<backend::Error>) { succeeded = ok; });
        loop->runUntilIdle();
        EXPECT_TRUE(succeeded);
        // Returns the store's current user after sign-up, not the object built here.
        return backend::User::currentUser();
    }

    AppTemporaryFolder folder;
    Settings settings = Settings::generated();
    std::shared_ptr<foundation::RunLoop> loop = foundation::RunLoop::makeManual();
    std::shared_ptr<backend::Client> client;
};

TEST_F(UserRecordSaveTest, APositionUpdateTravelsWithTheNextPictureSave) {
    auto current = signUp("ana7");
    ASSERT_NE(current, nullptr);

    // The position is only stored locally, as every position update is.
    UserRecord::setPosition(*current, {47.25, -122.5});
    // Latitude is still dirty after the loop drains, so setPosition changed only the local object.
    loop->runUntilIdle();
    EXPECT_TRUE(current->isDirtyForKey(UserKeys::latitude));

    auto picture = backend::File::create(UserKeys::profilePictureFileName, {0x89, 'P', 'N', 'G'});
    ASSERT_NE(picture, nullptr);
    current->setObjectForKey(picture, UserKeys::profilePicture);
    bool saved = false;
    // The save made for the picture also sends the pending position, leaving nothing dirty.
    current->saveInBackground([&](bool ok, std::optional<backend::Error>) { saved = ok; });
    loop->runUntilIdle();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(current->isDirty());

    // Read back by another student on another device, so nothing comes from the local object.
    auto otherDevice = backend::Client::create(folder / "store.sqlite", folder / "device2",
                                               {backend::store::StoreOptions::PasswordCost::Minimum});
    otherDevice->setApplicationIdClientKey(settings.backendApplicationId(), settings.backendClientKey());
    // Installing the second client and signing a new student up on it makes that client the one
    // the query runs through.
    backend::Client::install(otherDevice);
    ASSERT_NE(signUp("ben8"), nullptr);

    auto query = backend::Query::create(backend::User::ClassName);
    query->whereKeyEqualTo(UserKeys::username, "ana7");
    std::optional<backend::Error> error;
    // The error out-parameter is filled on failure and is printed if the query finds nothing.
    auto stored = query->getFirstObject(error);
    ASSERT_NE(stored, nullptr) << (error ? error->localizedDescription() : "");
    // The stored position matches the one set locally, so it travelled with the picture save.
    EXPECT_EQ(UserRecord::position(*stored), (location::Position{47.25, -122.5}));
    auto storedPicture = UserRecord::profilePicture(*stored);
    ASSERT_NE(storedPicture, nullptr);
    EXPECT_EQ(storedPicture->name(), "image.png");
}

} // namespace
