/*
 * Drives LocationManager against a DevicePositionSource that is set as the shared position source,
 * with a manual main run loop, so each test decides exactly when queued deliveries run by calling
 * runUntilIdle or advance. RecordingDelegate logs every callback in arrival order, and the
 * fixture's startLikeTheHomeScreen replays one fixed sequence of manager calls. Tests then move
 * the simulated device and check which positions reach the delegate, when, and in what batches:
 * after a loop turn rather than inside the move or start call, batched per turn, filtered by
 * distance, and cut off after a stop, destruction, replacement, refusal or a missing device.
 */
#include "location/LocationManager.h"
#include "device/DevicePositionSource.h"
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using location::AuthorizationStatus;
using location::LocationError;
using location::LocationManager;
using location::Position;

namespace {

// Writes down everything its manager reports, in order.
class RecordingDelegate : public foundation::Object, public location::LocationManagerDelegate {
public:
    // Besides recording, this checks that updates arrive on the main run loop's thread. Manager
    // pointers are kept raw only to compare identity with the manager a test expects to be
    // reporting.
    void locationManagerDidUpdateLocations(const std::shared_ptr<LocationManager>& manager,
                                           const std::vector<Position>& locations) override {
        EXPECT_TRUE(foundation::RunLoop::main().isMainThread());
        managers.push_back(manager.get());
        updates.push_back(locations);
        calls.push_back("update");
    }
    void locationManagerDidFailWithError(const std::shared_ptr<LocationManager>&,
                                         const LocationError& error) override {
        errors.push_back(error.code());
        calls.push_back("error");
    }
    void locationManagerDidChangeAuthorizationStatus(const std::shared_ptr<LocationManager>&,
                                                     AuthorizationStatus status) override {
        statuses.push_back(status);
        calls.push_back("authorization");
    }

    // One entry per update callback, each holding the whole batch delivered in that call, so a
    // test can tell one batched call from several separate ones.
    std::vector<std::vector<Position>> updates;
    std::vector<const LocationManager*> managers;
    std::vector<LocationError::Code> errors;
    std::vector<AuthorizationStatus> statuses;
    // Names of all three callback kinds in arrival order, used to check interleaving, such as a
    // regained authorization being reported before the update it lets through.
    std::vector<std::string> calls;
};

class LocationManagerTest : public ::testing::Test {
protected:
    // The manual loop is installed as main before the device and any manager exist, so everything
    // they schedule lands on a loop the test drives by hand. Managers created after setShared find
    // this device; WithoutADeviceNothingIsReported clears it first.
    void SetUp() override {
        loop = foundation::RunLoop::makeManual();
        foundation::RunLoop::installMain(loop);
        device = device::DevicePositionSource::create();
        location::PositionSource::setShared(device);
        delegate = std::make_shared<RecordingDelegate>();
    }

    // The shared source is cleared before the last drain, and the main loop is uninstalled only
    // after it, so tasks a test left queued still run while the manual loop is main.
    void TearDown() override {
        location::PositionSource::setShared(nullptr);
        loop->runUntilIdle();
        foundation::RunLoop::installMain(nullptr);
    }

    // The home screen's calls, in its order.
    std::shared_ptr<LocationManager> startLikeTheHomeScreen(std::shared_ptr<RecordingDelegate> target) {
        // Authorization is requested before any delegate is set, and a stop comes before the final
        // start, so a stop with nothing started must not cancel the start that follows.
        auto manager = LocationManager::create();
        manager->requestWhenInUseAuthorization();
        manager->setDelegate(target);
        manager->setDesiredAccuracy(LocationManager::accuracyBest);
        manager->setDistanceFilter(LocationManager::distanceFilterNone);
        // Significant-change monitoring and standard updates end up running together;
        // StartingGetsTheCurrentPositionOnceThenOnlyMoves expects this to still give a single
        // report per move.
        manager->startMonitoringSignificantLocationChanges();
        manager->stopUpdatingLocation();
        manager->startUpdatingLocation();
        return manager;
    }

    std::shared_ptr<foundation::RunLoop> loop;
    std::shared_ptr<device::DevicePositionSource> device;
    std::shared_ptr<RecordingDelegate> delegate;
};

const Position library{47.6522, -122.3079};
const Position cafe{47.6526, -122.3082};
const Position union_{47.6534, -122.3069};

} // namespace

TEST_F(LocationManagerTest, AFreshDeviceReportsNothingUntilItMoves) {
    auto manager = startLikeTheHomeScreen(delegate);
    loop->runUntilIdle();
    EXPECT_TRUE(delegate->updates.empty());
    // Authorization is reported even though no position is, because the device has never been
    // given one.
    EXPECT_EQ(delegate->statuses, std::vector<AuthorizationStatus>{AuthorizationStatus::AuthorizedWhenInUse});

    device->setLocation(library.latitude, library.longitude);
    // setLocation must only queue the delivery; the delegate hears of the move on the next loop
    // turn.
    EXPECT_TRUE(delegate->updates.empty()) << "reported inside the move, not later on the main loop";
    loop->runUntilIdle();
    ASSERT_EQ(delegate->updates.size(), 1u);
    EXPECT_EQ(delegate->updates[0], std::vector<Position>{library});
    EXPECT_EQ(delegate->managers[0], manager.get());
    EXPECT_EQ(manager->location(), library);
}

TEST_F(LocationManagerTest, StartingGetsTheCurrentPositionOnceThenOnlyMoves) {
    device->setLocation(library.latitude, library.longitude);
    auto manager = startLikeTheHomeScreen(delegate);
    EXPECT_TRUE(delegate->updates.empty()) << "never inside the call that started the updates";
    loop->runUntilIdle();
    // Sixty seconds of manual time would expose any timer-driven second report of the starting
    // position from the other monitoring mode.
    loop->advance(60);
    ASSERT_EQ(delegate->updates.size(), 1u)
        << "significant-change monitoring and updating together report once";
    EXPECT_EQ(delegate->updates[0], std::vector<Position>{library});

    device->setLocation(cafe.latitude, cafe.longitude);
    loop->runUntilIdle();
    ASSERT_EQ(delegate->updates.size(), 2u);
    EXPECT_EQ(delegate->updates[1], std::vector<Position>{cafe});
}

TEST_F(LocationManagerTest, MovesWithinOneTurnArriveTogetherOldestFirst) {
    auto manager = startLikeTheHomeScreen(delegate);
    loop->runUntilIdle();
    device->setLocation(library.latitude, library.longitude);
    device->setLocation(cafe.latitude, cafe.longitude);
    device->setLocation(union_.latitude, union_.longitude);
    loop->runUntilIdle();
    ASSERT_EQ(delegate->updates.size(), 1u);
    // Three moves before the loop turns arrive as one callback, oldest first, and location()
    // afterwards holds the newest.
    EXPECT_EQ(delegate->updates[0], (std::vector<Position>{library, cafe, union_}));
    EXPECT_EQ(manager->location(), union_);
}

TEST_F(LocationManagerTest, ADestroyedManagerGetsNothingAndLeavesTheDevice) {
    auto manager = startLikeTheHomeScreen(delegate);
    device->setLocation(library.latitude, library.longitude); // a delivery is now on its way
    EXPECT_EQ(device->observerCount(), 1u);
    // A delivery is queued at this point; releasing the last reference must unregister the manager
    // at once and turn that queued delivery into nothing.
    manager.reset();
    EXPECT_EQ(device->observerCount(), 0u);
    loop->runUntilIdle();
    device->setLocation(cafe.latitude, cafe.longitude);
    loop->runUntilIdle();
    EXPECT_TRUE(delegate->updates.empty());
}

TEST_F(LocationManagerTest, AReplacedManagerStopsReportingAndItsSuccessorTakesOver) {
    // Each appearance of the home screen makes a new manager and releases the old one.
    auto first = startLikeTheHomeScreen(delegate);
    device->setLocation(library.latitude, library.longitude);
    auto second = startLikeTheHomeScreen(delegate);
    // The first manager is released after its successor has started but before the loop turns; the
    // queued library position must reach the delegate exactly once, from the second manager.
    first = second;
    loop->runUntilIdle();
    ASSERT_EQ(delegate->updates.size(), 1u);
    EXPECT_EQ(delegate->managers[0], second.get());
    EXPECT_EQ(delegate->updates[0], std::vector<Position>{library});
}

TEST_F(LocationManagerTest, AStoppedManagerGetsNothingMore) {
    device->setLocation(library.latitude, library.longitude);
    auto manager = LocationManager::create();
    manager->setDelegate(delegate);
    manager->startUpdatingLocation();
    // Stopping before the loop turns must cancel the queued current-position delivery as well as
    // unregister from the device.
    manager->stopUpdatingLocation();
    loop->runUntilIdle();
    device->setLocation(cafe.latitude, cafe.longitude);
    loop->runUntilIdle();
    EXPECT_TRUE(delegate->updates.empty());
    EXPECT_EQ(device->observerCount(), 0u);
}

TEST_F(LocationManagerTest, ARefusingDeviceGivesNoPositionAndADeniedError) {
    device->setAuthorizationRefused(true);
    device->setLocation(library.latitude, library.longitude);
    auto manager = startLikeTheHomeScreen(delegate);
    // Denied is visible synchronously, right after the start calls, before any loop turn.
    EXPECT_EQ(manager->authorizationStatus(), AuthorizationStatus::Denied);
    loop->runUntilIdle();
    device->setLocation(cafe.latitude, cafe.longitude);
    loop->runUntilIdle();
    EXPECT_TRUE(delegate->updates.empty());
    EXPECT_EQ(delegate->statuses, std::vector<AuthorizationStatus>{AuthorizationStatus::Denied});
    EXPECT_EQ(delegate->errors, std::vector<LocationError::Code>{LocationError::Code::Denied});
    EXPECT_FALSE(LocationError(LocationError::Code::Denied).localizedDescription().empty());

    // Granting it later lets the next move through, and says so first.
    device->setAuthorizationRefused(false);
    device->setLocation(union_.latitude, union_.longitude);
    loop->runUntilIdle();
    // The cafe move made while refused never appears; regaining permission is reported as a second
    // authorization change ahead of the union_ update.
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"authorization", "error", "authorization", "update"}));
    EXPECT_EQ(delegate->updates.at(0), std::vector<Position>{union_});
}

TEST_F(LocationManagerTest, TheDistanceFilterDropsShortMoves) {
    device->setLocation(0, 0);
    auto manager = LocationManager::create();
    manager->setDelegate(delegate);
    manager->setDistanceFilter(100);
    manager->startUpdatingLocation();
    loop->runUntilIdle();
    // From DistanceTest, a degree of latitude at the equator is 110574 m, so 0.0005 degree is
    // about 55.3 m, under the 100 m filter. The next point is about 110.6 m from the origin, the
    // last reported position, so the filter measures from there rather than from the dropped
    // point.
    device->setLocation(0.0005, 0); // about 55 m
    loop->runUntilIdle();
    device->setLocation(0.0010, 0); // about 110 m from where it was reported
    loop->runUntilIdle();
    ASSERT_EQ(delegate->updates.size(), 2u);
    EXPECT_EQ(delegate->updates[1], (std::vector<Position>{{0.0010, 0}}));
}

TEST_F(LocationManagerTest, SignificantChangesAloneReportOnlyLongMoves) {
    device->setLocation(0, 0);
    auto manager = LocationManager::create();
    manager->setDelegate(delegate);
    manager->startMonitoringSignificantLocationChanges();
    loop->runUntilIdle();
    // About 221 m (0.002 × 110574) is ignored, while about 663 m from the origin is reported; the
    // test places the threshold somewhere between and no closer.
    device->setLocation(0.002, 0); // about 220 m
    loop->runUntilIdle();
    device->setLocation(0.006, 0); // about 660 m from the first
    loop->runUntilIdle();
    ASSERT_EQ(delegate->updates.size(), 2u);
    EXPECT_EQ(delegate->updates[1], (std::vector<Position>{{0.006, 0}}));
}

TEST_F(LocationManagerTest, AReplayedTrackArrivesOnTheClock) {
    auto manager = startLikeTheHomeScreen(delegate);
    // The first track point is delivered on the next loop turn and each later one after 10 s of
    // manual time; 9 s is deliberately one short.
    device->replayTrack({library, cafe, union_}, 10);
    loop->runUntilIdle();
    ASSERT_EQ(delegate->updates.size(), 1u);
    EXPECT_EQ(delegate->updates[0], std::vector<Position>{library});
    loop->advance(9);
    EXPECT_EQ(delegate->updates.size(), 1u);
    loop->advance(1);
    ASSERT_EQ(delegate->updates.size(), 2u);
    EXPECT_EQ(delegate->updates[1], std::vector<Position>{cafe});
    EXPECT_TRUE(device->isReplaying());

    // Moving the device by hand ends the track.
    device->setLocation(library.latitude, library.longitude);
    EXPECT_FALSE(device->isReplaying());
    // After the manual move, 30 s passes without union_ arriving, so the rest of the track was
    // dropped rather than paused.
    loop->advance(30);
    ASSERT_EQ(delegate->updates.size(), 3u);
    EXPECT_EQ(delegate->updates[2], std::vector<Position>{library});
}

TEST_F(LocationManagerTest, AGoneDelegateIsNeverCalled) {
    device->setLocation(library.latitude, library.longitude);
    auto manager = startLikeTheHomeScreen(delegate);
    std::weak_ptr<RecordingDelegate> watched = delegate;
    // The test held the only strong reference, so the manager must not keep the delegate alive,
    // and delegate() then reads as null.
    delegate.reset();
    loop->runUntilIdle();
    device->setLocation(cafe.latitude, cafe.longitude);
    loop->runUntilIdle();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(manager->delegate(), nullptr);
}

TEST_F(LocationManagerTest, WithoutADeviceNothingIsReported) {
    location::PositionSource::setShared(nullptr);
    auto manager = startLikeTheHomeScreen(delegate);
    loop->runUntilIdle();
    // The device still exists but is no longer shared, so moving it must reach no manager created
    // after the clear.
    device->setLocation(library.latitude, library.longitude);
    loop->runUntilIdle();
    EXPECT_TRUE(delegate->updates.empty());
}
