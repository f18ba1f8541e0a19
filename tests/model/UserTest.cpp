/*
 * Tests the User model: an empty record, a fully initialised one, its distance from the current
 * settings' reference point, its picture looked up by name among bundled images, and the fact that
 * records are shared through pointers. Message is checked for its sender and text.
 */
#include "model/User.h"
#include "model/Message.h"
#include "model/Settings.h"

#include "graphics/Image.h"

#include <gtest/gtest.h>

namespace {

class UserTest : public ::testing::Test {
protected:
    // Puts default settings back after each test, because the distance test installs its own
    // reference point as the current one.
    void TearDown() override { Settings::setCurrent(Settings()); }

    // Builds a fully set user, varying only the position and the picture name between tests.
    static std::shared_ptr<User> fullUser(double latitude, double longitude, const std::string& imageName) {
        return User::
            createWithNameUsernameStatusesLocationNameLatitudeLongitudeImageNameContactedSharedClasses(
                "Ana", "ana7", {"Reading", "Proofs"}, "North Reading Room", latitude, longitude, imageName,
                true, {"CSE 142", "MATH 126"});
    }
};

TEST_F(UserTest, PlainRecordHasNothingSet) {
    auto user = User::create();
    EXPECT_EQ(user->name(), "");
    EXPECT_EQ(user->username(), "");
    EXPECT_TRUE(user->statuses().empty());
    EXPECT_EQ(user->locationName(), "");
    EXPECT_FALSE(user->coordinates().has_value());
    // With no coordinates, the distance reads 0.
    EXPECT_EQ(user->distance(), 0);
    EXPECT_EQ(user->image(), nullptr);
    EXPECT_FALSE(user->contacted());
    EXPECT_TRUE(user->sharedClasses().empty());
    EXPECT_FALSE(user->imageDownloaded());
}

TEST_F(UserTest, FullInitialiserStoresEveryArgument) {
    auto point = Settings::current().referencePoint();
    auto user = fullUser(point.latitude, point.longitude, "");
    EXPECT_EQ(user->name(), "Ana");
    EXPECT_EQ(user->username(), "ana7");
    EXPECT_EQ(user->statuses(), (std::vector<std::string>{"Reading", "Proofs"}));
    EXPECT_EQ(user->locationName(), "North Reading Room");
    ASSERT_TRUE(user->coordinates().has_value());
    EXPECT_EQ(*user->coordinates(), point);
    EXPECT_TRUE(user->contacted());
    EXPECT_EQ(user->sharedClasses(), (std::vector<std::string>{"CSE 142", "MATH 126"}));
    // Passing every value still does not mark the picture as downloaded.
    EXPECT_FALSE(user->imageDownloaded());
}

TEST_F(UserTest, DistanceIsMeasuredFromTheReferencePointOfTheSettings) {
    auto point = Settings::current().referencePoint();
    EXPECT_DOUBLE_EQ(fullUser(point.latitude, point.longitude, "")->distance(), 0);

    double oneDegreeNorth = fullUser(point.latitude + 1, point.longitude, "")->distance();
    // One degree of latitude north of the reference point is expected at 111 km, within 1 km.
    EXPECT_NEAR(oneDegreeNorth, 111'000, 1'000);

    Settings moved;
    // With the reference point moved to 0,0, the distance follows it. One degree north of the
    // equator must come within 5 metres of 110,574.
    moved.setReferencePoint({0, 0});
    Settings::setCurrent(moved);
    EXPECT_DOUBLE_EQ(fullUser(0, 0, "")->distance(), 0);
    EXPECT_NEAR(fullUser(1, 0, "")->distance(), 110'574, 5);
}

TEST_F(UserTest, ImageComesFromTheBundleByNameAndIsAbsentOtherwise) {
    EXPECT_EQ(fullUser(0, 0, "")->image(), nullptr);
    // An empty name and an unknown name both give no picture.
    EXPECT_EQ(fullUser(0, 0, "No-Such-Picture")->image(), nullptr);

    auto withImage = fullUser(0, 0, "Close-Gray");
    ASSERT_NE(withImage->image(), nullptr);
    EXPECT_GT(withImage->image()->pixelWidth(), 0);
    // A picture found in the bundle is not counted as downloaded.
    EXPECT_FALSE(withImage->imageDownloaded());
}

TEST_F(UserTest, RecordsAreSharedNotCopied) {
    auto first = fullUser(0, 0, "");
    auto second = fullUser(0, 0, "");
    // Equal arguments still make two distinct objects.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->username(), second->username());

    auto message = Message::createWithUserMessage(first, "Hi");
    first->setLocationName("Odegaard");
    // The message holds the same user object, so a later change to that user shows through the
    // message.
    EXPECT_EQ(message->sender()->locationName(), "Odegaard");
}

TEST(MessageTest, WithoutPartnerIsTheStudentsOwnMessage) {
    // A null sender marks the student's own message.
    auto own = Message::createWithUserMessage(nullptr, "On my way");
    EXPECT_EQ(own->sender(), nullptr);
    EXPECT_EQ(own->message(), "On my way");

    auto plain = Message::create();
    EXPECT_EQ(plain->sender(), nullptr);
    EXPECT_EQ(plain->message(), "");
}

} // namespace
