// The message store against a real store with messages between three or four students.

#include "BackendFixture.h"

#include "messaging/MessageData.h"
#include "messaging/MessageRecord.h"
#include "model/Message.h"
#include "model/User.h"
#include "model/UserKeys.h"

#include "backend/Object.h"
#include "backend/User.h"
#include "foundation/Log.h"

#include <gtest/gtest.h>

namespace {

// Gives each student a client of their own; backend.use switches which client acts. "me" signs up
// last, so SetUp ends with "me" current, and all three partners share one desk position.
class MessageDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [username, name] :
             std::vector<std::pair<std::string, std::string>>{{"ana", "Ana"}, {"ben", "Ben"}, {"cy", "Cy"}}) {
            devices[username] = backend.makeClient(username);
            backend.use(devices[username]);
            ASSERT_TRUE(backend.signUp(username, "secret",
                                       {{UserKeys::firstName, name},
                                        {UserKeys::lastName, "Kovac"},
                                        {UserKeys::locationName, name + "'s desk"},
                                        {UserKeys::latitude, 47.5},
                                        {UserKeys::longitude, -122.25}}));
        }
        // "me" has only a first name, so no record depends on its last name.
        devices["me"] = backend.makeClient("me");
        backend.use(devices["me"]);
        ASSERT_TRUE(backend.signUp("me", "secret", {{UserKeys::firstName, "Me"}}));
    }

    // Stores a message from one student to another, as the sender's device does.
    void message(const std::string& from, const std::string& to, const std::string& text) {
        // Stores as the sender's device, settles so the save callback has run, then switches back
        // to "me", so that every load runs as "me".
        backend.use(devices.at(from));
        bool saved = false;
        MessageRecord::save(text, partner(to), [&](bool ok) { saved = ok; });
        backend.settle();
        ASSERT_TRUE(saved) << text;
        backend.use(devices.at("me"));
    }

    // A User carrying only a username, which is all that addressing a record reads here.
    static std::shared_ptr<User> partner(const std::string& username) {
        auto user = User::create();
        user->setUsername(username);
        return user;
    }

    // Loads the store of the student on the installed device, settled.
    std::shared_ptr<MessageData> load() {
        // The completion must not run inside create and must run exactly once after settling; the
        // counter is reset so that each load is checked on its own.
        completions = 0;
        auto data = MessageData::create([this] { ++completions; });
        EXPECT_EQ(completions, 0);
        backend.settle();
        EXPECT_EQ(completions, 1);
        return data;
    }

    static std::vector<std::string> usernames(const MessageData& data) {
        std::vector<std::string> names;
        for (const auto& user : data.contactedUsers())
            names.push_back(user->username());
        return names;
    }

    static std::vector<std::string> texts(const MessageData::Thread& thread) {
        std::vector<std::string> result;
        for (const auto& message : thread)
            result.push_back(message->message());
        return result;
    }

    // The log capture lets tests check the query lines the store writes.
    BackendFixture backend;
    std::map<std::string, std::shared_ptr<backend::Client>> devices;
    foundation::LogCapture log;
    int completions = 0;
};

TEST_F(MessageDataTest, NoMessagesOrAFailedFindLeaveTheStoreEmpty) {
    // This message involves neither side of "me", so the first pass finds nothing.
    message("ana", "ben", "not for me");
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failed find" : "no messages");
        log.clear();
        if (failing) {
            // The second pass stores a message to "me", but the find fails; the store still
            // reports loaded and empty, logging 0 results.
            message("ana", "me", "hidden by the failure");
            backend.faults().failNextFind();
        }
        auto data = load();
        EXPECT_TRUE(data->isLoaded());
        EXPECT_TRUE(data->conversations().empty());
        EXPECT_TRUE(data->contactedUsers().empty());
        // No partners, so nothing is looked up.
        EXPECT_EQ(data->lookUpCount(), 0u);
        EXPECT_TRUE(log.contains("Searching for all messages to/from me "));
        EXPECT_TRUE(log.contains("Query resulting in 0 results"));
    }
}

TEST_F(MessageDataTest, PartnersAreListedInTheOrderOfTheirOldestMessage) {
    // Order by oldest message: ben (b1), ana (a1), cy (c1); ben's later b2 does not move him. Each
    // of the three partners is looked up once.
    message("ben", "me", "b1");
    message("me", "ana", "a1");
    message("me", "ben", "b2");
    message("cy", "me", "c1");
    auto data = load();
    EXPECT_TRUE(log.contains("Query resulting in 4 results"));
    EXPECT_EQ(usernames(*data), (std::vector<std::string>{"ben", "ana", "cy"}));
    EXPECT_EQ(data->lookUpCount(), 3u);
    ASSERT_EQ(data->conversations().size(), 3u);
    EXPECT_EQ(texts(data->conversations().at("ben")), (std::vector<std::string>{"b1", "b2"}));
    // Sent messages are filed under their recipient, received ones under their sender.
    EXPECT_EQ(texts(data->conversations().at("ana")), (std::vector<std::string>{"a1"}));
    EXPECT_EQ(texts(data->conversations().at("cy")), (std::vector<std::string>{"c1"}));
}

TEST_F(MessageDataTest, OneThreadWithOnePartnerLooksThemUpOnce) {
    // Five messages in both directions with one partner lead to one lookup.
    message("me", "ana", "1");
    message("ana", "me", "2");
    message("ana", "me", "3");
    message("me", "ana", "4");
    message("ana", "me", "5");
    auto data = load();
    EXPECT_EQ(data->lookUpCount(), 1u);
    ASSERT_EQ(data->contactedUsers().size(), 1u);
    auto ana = data->contactedUsers().front();
    const auto& thread = data->conversations().at("ana");
    EXPECT_EQ(texts(thread), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // Every message in the thread, including the two sent by "me", reports the looked-up partner
    // as its sender.
    for (const auto& message : thread)
        EXPECT_EQ(message->sender(), ana);

    // The partner as the store makes them: the first name alone, no picture, no classes.
    EXPECT_EQ(ana->name(), "Ana");
    EXPECT_EQ(ana->username(), "ana");
    EXPECT_EQ(ana->locationName(), "Ana's desk");
    ASSERT_TRUE(ana->coordinates().has_value());
    EXPECT_DOUBLE_EQ(ana->coordinates()->latitude, 47.5);
    EXPECT_DOUBLE_EQ(ana->coordinates()->longitude, -122.25);
    EXPECT_TRUE(ana->contacted());
    EXPECT_EQ(ana->image(), nullptr);
    EXPECT_FALSE(ana->imageDownloaded());
    EXPECT_TRUE(ana->sharedClasses().empty());
    EXPECT_TRUE(ana->statuses().empty());
}

TEST_F(MessageDataTest, AMessageToOneselfComesOnceAndAPartnerWithoutAnAccountIsStillFiled) {
    // A message to oneself is filed once under "me", not once as sent and again as received.
    message("me", "me", "note to self");
    // "gone" has no account, yet is listed and filed, with an empty name and location and
    // coordinates of 0, 0.
    message("me", "gone", "are you there?");
    message("ana", "me", "hi");
    auto data = load();
    EXPECT_EQ(usernames(*data), (std::vector<std::string>{"me", "gone", "ana"}));
    EXPECT_EQ(texts(data->conversations().at("me")), (std::vector<std::string>{"note to self"}));
    auto gone = data->contactedUsers().at(1);
    EXPECT_EQ(gone->name(), "");
    EXPECT_EQ(gone->locationName(), "");
    ASSERT_TRUE(gone->coordinates().has_value());
    EXPECT_EQ(gone->coordinates()->latitude, 0);
    EXPECT_EQ(gone->coordinates()->longitude, 0);
    EXPECT_EQ(texts(data->conversations().at("gone")), (std::vector<std::string>{"are you there?"}));
    EXPECT_EQ(texts(data->conversations().at("ana")), (std::vector<std::string>{"hi"}));
}

TEST_F(MessageDataTest, RecordsWithMissingOrOddValuesAreReadSafely) {
    // A partner whose published position is no position, and records written by hand.
    devices["odd"] = backend.makeClient("odd");
    backend.use(devices["odd"]);
    // A latitude of 500 and a non-numeric longitude are both read back as 0, 0.
    ASSERT_TRUE(backend.signUp(
        "odd", "secret",
        {{UserKeys::firstName, "Odd"}, {UserKeys::latitude, 500}, {UserKeys::longitude, "east"}}));
    auto noText = backend::Object::create(MessageRecord::ClassName);
    noText->setObjectForKey("odd", MessageRecord::SenderKey);
    noText->setObjectForKey("me", MessageRecord::RecipientKey);
    ASSERT_FALSE(backend.save(noText));
    auto noRecipient = backend::Object::create(MessageRecord::ClassName);
    noRecipient->setObjectForKey("to nobody", MessageRecord::TextKey);
    noRecipient->setObjectForKey("odd", MessageRecord::SenderKey);
    ASSERT_FALSE(backend.save(noRecipient));
    // The query finds three records: the text-less one to "me", the numeric-recipient one from
    // "me", and "fine". The recipient-less record is neither to nor from "me".
    backend.use(devices["me"]);
    auto numberRecipient = backend::Object::create(MessageRecord::ClassName);
    numberRecipient->setObjectForKey("to a number", MessageRecord::TextKey);
    numberRecipient->setObjectForKey("me", MessageRecord::SenderKey);
    numberRecipient->setObjectForKey(42, MessageRecord::RecipientKey);
    ASSERT_FALSE(backend.save(numberRecipient));
    message("me", "odd", "fine");

    auto data = load();
    EXPECT_TRUE(log.contains("Query resulting in 3 results"));
    EXPECT_EQ(usernames(*data), (std::vector<std::string>{"odd"}));
    // The text-less record is filed as "", and the numeric-recipient record is filed under no
    // partner.
    EXPECT_EQ(texts(data->conversations().at("odd")), (std::vector<std::string>{"", "fine"}));
    auto odd = data->contactedUsers().front();
    ASSERT_TRUE(odd->coordinates().has_value());
    EXPECT_EQ(odd->coordinates()->latitude, 0);
    EXPECT_EQ(odd->coordinates()->longitude, 0);
}

TEST_F(MessageDataTest, WithoutACurrentUserNothingIsAskedAndTheStoreStaysEmpty) {
    // With no current user, no query is made and nothing is logged, but load still checks that the
    // completion runs once.
    backend::User::logOut();
    log.clear();
    auto data = load();
    EXPECT_TRUE(data->contactedUsers().empty());
    EXPECT_TRUE(data->conversations().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MessageDataTest, AConversationFiledBeforeTheAnswerKeepsItsPlaceAndItsMessages) {
    message("me", "ben", "b1");
    message("ana", "me", "a1");
    message("me", "ana", "a2");

    auto data = MessageData::create();
    // As the messages screen files a conversation that began before the answer arrived.
    auto ana = User::create();
    ana->setUsername("ana");
    ana->setName("Ana K.");
    // Filed before the answer arrives: ana is kept in front as the same object, only ben is looked
    // up, fetched messages go before the one sent meanwhile, and the fetched messages take the
    // filed ana as their sender.
    data->contactedUsers().insert(data->contactedUsers().begin(), ana);
    data->conversations()["ana"].push_back(Message::createWithUserMessage(nullptr, "a3 sent meanwhile"));
    backend.settle();

    ASSERT_EQ(usernames(*data), (std::vector<std::string>{"ana", "ben"}));
    EXPECT_EQ(data->contactedUsers().front(), ana);
    EXPECT_EQ(data->lookUpCount(), 1u);
    EXPECT_EQ(texts(data->conversations().at("ana")),
              (std::vector<std::string>{"a1", "a2", "a3 sent meanwhile"}));
    EXPECT_EQ(data->conversations().at("ana").front()->sender(), ana);
    EXPECT_EQ(texts(data->conversations().at("ben")), (std::vector<std::string>{"b1"}));
}

TEST_F(MessageDataTest, UpdateDictAppendsToTheThreadOfEachSender) {
    // Logged out, so load gives an empty store to append to.
    backend::User::logOut();
    auto data = load();
    auto ana = partner("ana");
    auto ben = partner("ben");
    // An empty list changes nothing.
    data->updateDict({});
    EXPECT_TRUE(data->conversations().empty());
    // Filing is by sender username: two different User objects named "ana" share one thread, and
    // later calls append after earlier ones.
    data->updateDict({Message::createWithUserMessage(ana, "1"), Message::createWithUserMessage(ben, "2"),
                      Message::createWithUserMessage(partner("ana"), "3")});
    data->updateDict({Message::createWithUserMessage(ben, "4")});
    EXPECT_EQ(texts(data->conversations().at("ana")), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(texts(data->conversations().at("ben")), (std::vector<std::string>{"2", "4"}));
}

} // namespace
