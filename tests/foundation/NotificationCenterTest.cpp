/*
 * Tests that NotificationCenter delivers a posted name synchronously, inside post, to each handler
 * registered for that name, in the order the handlers were added. A registration is skipped, and
 * dropped, once its observer is destroyed or removed, even partway through a delivery. A sender
 * filter matches only while that sender lives. Each test builds its own center and its own
 * shared_ptr observers, so no state passes from one test to the next.
 */
#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using foundation::Notification;
using foundation::NotificationCenter;
using foundation::Object;

namespace {
// An empty Object subclass. Each instance serves only as an identity that handlers are registered
// under, filtered by, or removed by.
class Observer : public Object {};
} // namespace

TEST(NotificationCenter, DeliversInsidePostInRegistrationOrder) {
    NotificationCenter center;
    auto first = std::make_shared<Observer>();
    auto second = std::make_shared<Observer>();
    std::vector<std::string> heard;
    // The handler for second is added first, so it is expected first: delivery follows the order
    // of addObserver calls, not the order the observers were made.
    center.addObserver(second, "Conversation Began", [&](const Notification&) { heard.push_back("second"); });
    center.addObserver(first, "Conversation Began", [&](const Notification& n) {
        // The handler dereferences the result of info<std::string>("text"), so the post below must
        // carry that key with a std::string value.
        heard.push_back("first:" + *n.info<std::string>("text"));
    });
    // Same observer, other name. The expected list has no "other", which shows that post matches
    // registrations by name.
    center.addObserver(first, "Other", [&](const Notification&) { heard.push_back("other"); });

    center.post("Conversation Began", nullptr, {{"text", std::string("hi")}});
    // The check comes straight after post returns, so both handlers must already have run inside
    // the call.
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "first:hi"}));
}

TEST(NotificationCenter, SenderFilterDeliversOnlyThatSendersNotifications) {
    NotificationCenter center;
    auto observer = std::make_shared<Observer>();
    auto field = std::make_shared<Observer>();
    auto otherField = std::make_shared<Observer>();
    int filtered = 0;
    int unfiltered = 0;
    center.addObserver(
        observer, "TextDidChange", [&](const Notification&) { ++filtered; }, field);
    center.addObserver(observer, "TextDidChange", [&](const Notification&) { ++unfiltered; });

    // Only the post from field passes the filter. otherField and the sender-less post do not, so
    // filtered ends at 1 while unfiltered hears all three posts.
    center.post("TextDidChange", otherField);
    center.post("TextDidChange", field);
    center.post("TextDidChange");
    EXPECT_EQ(filtered, 1);
    EXPECT_EQ(unfiltered, 3);

    // Once the sender is gone its filter matches nothing, not everything.
    field.reset();
    // This post has no sender, and the filter's sender is now gone. A dead filter must not be
    // taken as "any sender".
    center.post("TextDidChange");
    EXPECT_EQ(filtered, 1);
}

TEST(NotificationCenter, DestroyedObserverIsNeverCalled) {
    NotificationCenter center;
    auto observer = std::make_shared<Observer>();
    bool called = false;
    center.addObserver(observer, "Ping", [&called](const Notification&) { called = true; });
    // Counts live registrations for one name, so the test can see when an entry goes away.
    EXPECT_EQ(center.registrationCount("Ping"), 1u);
    observer.reset();
    center.post("Ping");
    EXPECT_FALSE(called);
    // Checked only after a post, so the registration of the destroyed observer may be pruned while
    // posting.
    EXPECT_EQ(center.registrationCount("Ping"), 0u);
}

TEST(NotificationCenter, RemovesOneOrAllRegistrationsOfAnObserver) {
    NotificationCenter center;
    auto observer = std::make_shared<Observer>();
    int pings = 0;
    int pongs = 0;
    center.addObserver(observer, "Ping", [&](const Notification&) { ++pings; });
    center.addObserver(observer, "Pong", [&](const Notification&) { ++pongs; });

    // Removal takes the raw pointer. Given a name, it drops only that name's registration, so
    // "Pong" still counts once.
    center.removeObserver(observer.get(), "Ping");
    center.post("Ping");
    center.post("Pong");
    EXPECT_EQ(pings, 0);
    EXPECT_EQ(pongs, 1);

    // Without a name, every remaining registration of the observer is removed.
    center.removeObserver(observer.get());
    center.post("Pong");
    EXPECT_EQ(pongs, 1);
}

TEST(NotificationCenter, HandlerMayRemoveALaterRegistrationOrAddOne) {
    NotificationCenter center;
    auto first = std::make_shared<Observer>();
    auto second = std::make_shared<Observer>();
    std::vector<std::string> heard;
    center.addObserver(first, "Ping", [&](const Notification&) {
        heard.push_back("first");
        // second was registered after first, so this removal happens before its turn in the same
        // post, and its handler must be skipped.
        center.removeObserver(second.get());
        // Added during delivery: heard from the next post on, not this one.
        center.addObserver(first, "Ping", [&](const Notification&) { heard.push_back("added"); });
    });
    center.addObserver(second, "Ping", [&](const Notification&) { heard.push_back("second"); });

    center.post("Ping");
    // The result holds neither "second" nor "added". The removal takes effect within the ongoing
    // delivery, while the addition does not.
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST(NotificationCenter, ObserverDestroyedByAnEarlierHandlerIsNotCalled) {
    NotificationCenter center;
    auto killer = std::make_shared<Observer>();
    auto victim = std::make_shared<Observer>();
    bool victimCalled = false;
    // Resetting victim destroys that observer during delivery, before its own handler's turn.
    center.addObserver(killer, "Ping", [&](const Notification&) { victim.reset(); });
    center.addObserver(victim, "Ping", [&](const Notification&) { victimCalled = true; });
    center.post("Ping");
    EXPECT_FALSE(victimCalled);
}
