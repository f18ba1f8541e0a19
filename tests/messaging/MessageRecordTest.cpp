// The backend "Message" record: what a send stores, and the two queries that read it back.

#include "BackendFixture.h"

#include "messaging/MessageRecord.h"
#include "model/User.h"

#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "foundation/Log.h"

#include <gtest/gtest.h>

namespace {

// "me" on the installed device; "ana" and "ben" signed up on a device of their own.
class MessageRecordTest : public ::testing::Test {
protected:
    // ana and ben sign up through the other client, then myDevice is put back in use before me
    // signs up. That leaves me as the session behind every send below, until a test switches
    // clients.
    void SetUp() override {
        backend.use(othersDevice);
        ASSERT_TRUE(backend.signUp("ana"));
        ASSERT_TRUE(backend.signUp("ben"));
        backend.use(myDevice);
        me = backend.signUp("me");
        ASSERT_TRUE(me);
    }

    // A model User carrying only a username, which is all MessageRecord::save is given about the
    // recipient; it is not linked to any account record.
    static std::shared_ptr<User> partner(const std::string& username) {
        auto user = User::create();
        user->setUsername(username);
        return user;
    }

    // Saves and settles; what the completion heard (nothing when it was not called).
    std::optional<bool> send(const std::string& text, const std::string& to,
                             std::string* recordId = nullptr) {
        // heard stays empty until the completion runs. The check right after save() makes sure the
        // completion is deferred rather than called inline. settle() then drives the pending
        // backend work, so an empty result means the completion never ran at all.
        std::optional<bool> heard;
        auto id = MessageRecord::save(text, partner(to), [&](bool saved) { heard = saved; });
        // The id comes back from save() at once, before settling; a later test relies on it being
        // the empty string when nothing is saved.
        if (recordId)
            *recordId = id;
        EXPECT_FALSE(heard.has_value()) << "the completion ran inside save()";
        backend.settle();
        return heard;
    }

    // Collects the text field of each record in result order, using "?" for a record without one.
    // A failed find returns an empty list, just as a query that matches nothing does.
    std::vector<std::string> texts(const std::shared_ptr<backend::Query>& query) {
        std::vector<std::string> found;
        if (auto records = backend.find(query)) {
            for (const auto& record : *records)
                found.push_back(record->stringForKey(MessageRecord::TextKey).value_or("?"));
        }
        return found;
    }

    // Members are initialised in declaration order, so backend must stay above the two clients
    // that are built from it.
    BackendFixture backend;
    std::shared_ptr<backend::Client> myDevice = backend.makeClient("mine");
    std::shared_ptr<backend::Client> othersDevice = backend.makeClient("others");
    std::shared_ptr<backend::User> me;
    foundation::LogCapture log;
};

// Reads the stored keys by their literal names, so renaming a MessageRecord key breaks this test.
// receivingUser is only checked to differ from me, because ana's record id is not known on this
// device.
TEST_F(MessageRecordTest, ASendStoresTheTextBothUserNamesAndBothUserRecords) {
    std::string recordId;
    EXPECT_EQ(send("see you at the library", "ana", &recordId), true);
    EXPECT_TRUE(log.contains("Message saved: see you at the library"));

    auto records = backend.find(MessageRecord::allMessagesQuery("me"));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    const auto& record = *records->front();
    EXPECT_EQ(record.objectId(), recordId);
    EXPECT_EQ(record.stringForKey("text"), "see you at the library");
    EXPECT_EQ(record.stringForKey("sender"), "me");
    EXPECT_EQ(record.stringForKey("recipient"), "ana");
    ASSERT_NE(record.objectReferenceForKey("sendingUser"), nullptr);
    EXPECT_EQ(record.objectReferenceForKey("sendingUser")->objectId(), me->objectId());
    ASSERT_NE(record.objectReferenceForKey("receivingUser"), nullptr);
    EXPECT_NE(record.objectReferenceForKey("receivingUser")->objectId(), me->objectId());
    EXPECT_TRUE(record.createdAt().has_value());
}

// "gone" never signed up: the recipient name is still stored, but no receivingUser reference is
// set, while sendingUser is.
TEST_F(MessageRecordTest, APartnerWithoutAnAccountGetsARecordWithoutReceivingUser) {
    EXPECT_EQ(send("anyone there?", "gone"), true);
    auto records = backend.find(MessageRecord::allMessagesQuery("me"));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ(records->front()->stringForKey("recipient"), "gone");
    EXPECT_FALSE(records->front()->objectForKey("receivingUser").has_value());
    EXPECT_TRUE(records->front()->objectForKey("sendingUser").has_value());
}

TEST_F(MessageRecordTest, ARefusedSaveIsLoggedAndReported) {
    // Only the next save fails. The completion reports false, some line is still logged, and no
    // record is left behind.
    backend.faults().refuseNextSave();
    EXPECT_EQ(send("lost", "ana"), false);
    EXPECT_FALSE(log.contains("Message saved: lost"));
    EXPECT_FALSE(log.lines().empty());
    EXPECT_TRUE(texts(MessageRecord::allMessagesQuery("me")).empty());
}

// With the session logged out, save writes the empty string over the "unset" sentinel and reports
// false. ana then confirms from her own login that nothing reached her either.
TEST_F(MessageRecordTest, WithoutACurrentUserNothingIsSaved) {
    backend::User::logOut();
    std::string recordId = "unset";
    EXPECT_EQ(send("nobody", "ana", &recordId), false);
    EXPECT_EQ(recordId, "");
    EXPECT_FALSE(log.contains("Message saved"));
    backend.use(othersDevice);
    ASSERT_TRUE(backend.logIn("ana"));
    EXPECT_TRUE(texts(MessageRecord::allMessagesQuery("ana")).empty());
}

// Three sends by me, then two by ana on her device. allMessagesQuery("me") returns the four in
// which me is sender or recipient, in creation order. "5 ana to ben" is left out, and "3 me to me"
// shows once although it matches on both sides. An unknown partner gives nothing.
TEST_F(MessageRecordTest, TheQueriesReadOldestFirstAndAMessageToOneselfOnce) {
    ASSERT_EQ(send("1 me to ana", "ana"), true);
    ASSERT_EQ(send("2 me to ben", "ben"), true);
    ASSERT_EQ(send("3 me to me", "me"), true);
    backend.use(othersDevice);
    ASSERT_TRUE(backend.logIn("ana"));
    ASSERT_EQ(send("4 ana to me", "me"), true);
    ASSERT_EQ(send("5 ana to ben", "ben"), true);
    // The queries below run through my client again.
    backend.use(myDevice);

    EXPECT_EQ(texts(MessageRecord::allMessagesQuery("me")),
              (std::vector<std::string>{"1 me to ana", "2 me to ben", "3 me to me", "4 ana to me"}));
    EXPECT_EQ(texts(MessageRecord::conversationQuery("me", "ana")),
              (std::vector<std::string>{"1 me to ana", "4 ana to me"}));
    EXPECT_EQ(texts(MessageRecord::conversationQuery("me", "me")), (std::vector<std::string>{"3 me to me"}));
    EXPECT_TRUE(texts(MessageRecord::conversationQuery("me", "cy")).empty());
}

} // namespace
