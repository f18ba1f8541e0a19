/*
 * Checks the store's access rules with two students who share one store through separate device
 * clients: who may read user records, notes, messages and files, and which saves are refused. The
 * fixture signs Ada up, saves a note and two messages as her, then switches to Bob's device and
 * signs him up, so each test starts as Bob. backend.use switches devices, and every read or save
 * runs as whichever device is current.
 */
#include "BackendFixture.h"

#include "backend/File.h"
#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "backend/store/Store.h"

#include <gtest/gtest.h>

using backend::Error;
using backend::Object;
using backend::Query;
using backend::User;

namespace {

// Ada and Bob on two devices of one store; Ada has written to Bob, and Bob is the installed device.
class TwoStudents : public ::testing::Test {
protected:
    void SetUp() override {
        backend.use(adaDevice);
        ada = backend.signUp("ada", "pw", {{"firstName", "Ada"}});
        ASSERT_TRUE(ada);
        note = Object::create("Note");
        note->setObjectForKey("Ada's", "text");
        // save returns an error when it fails, so ASSERT_FALSE means the save went through.
        ASSERT_FALSE(backend.save(note));
        adaMessage = message("ada", "bob", "hello bob");
        ASSERT_FALSE(backend.save(adaMessage));
        // Ada's second message goes to a recipient who is neither test user, so tests can check
        // that Bob never sees a message that does not name him.
        ASSERT_FALSE(backend.save(message("ada", "cat", "hello cat")));

        backend.use(bobDevice);
        bob = backend.signUp("bob");
        ASSERT_TRUE(bob);
    }

    static std::shared_ptr<Object> message(const std::string& sender, const std::string& recipient,
                                           const std::string& text) {
        auto record = Object::create("Message");
        record->setObjectForKey(text, "text");
        record->setObjectForKey(sender, "sender");
        record->setObjectForKey(recipient, "recipient");
        return record;
    }

    // Returns the first user record with that name that the current device may read, or null when
    // none is visible.
    std::shared_ptr<Object> userNamed(const std::string& name) {
        auto query = Query::create(User::ClassName);
        query->whereKeyEqualTo("username", name);
        return query->getFirstObject();
    }

    std::vector<std::string> messageTexts(const std::shared_ptr<Query>& query) {
        std::vector<std::string> texts;
        // A failed find yields an empty list, so here a refused query and one that matches nothing
        // look the same.
        if (auto found = backend.find(query)) {
            for (auto& record : *found)
                texts.push_back(record->stringForKey("text").value_or(""));
        }
        return texts;
    }

    BackendFixture backend;
    // backend is declared first, so it is built before the clients it makes; moving it below them
    // would use it before construction.
    std::shared_ptr<backend::Client> adaDevice = backend.makeClient("ada");
    std::shared_ptr<backend::Client> bobDevice = backend.makeClient("bob");
    std::shared_ptr<User> ada;
    std::shared_ptr<User> bob;
    std::shared_ptr<Object> note;
    std::shared_ptr<Object> adaMessage;
};

} // namespace

TEST_F(TwoStudents, OthersReadPublicKeysButNeverEmailOrPassword) {
    auto record = userNamed("ada");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->stringForKey("firstName"), "Ada");
    EXPECT_EQ(record->stringForKey("username"), "ada");
    EXPECT_FALSE(record->objectForKey("email"));
    EXPECT_FALSE(record->objectForKey("password"));
    // Searching by e-mail finds nothing either, so another user's address cannot even be probed
    // for by a query.
    auto byEmail = Query::create(User::ClassName);
    byEmail->whereKeyEqualTo("email", "ada@example.edu");
    EXPECT_EQ(byEmail->getFirstObject(), nullptr);

    // One's own record, read back, does carry the e-mail.
    EXPECT_EQ(userNamed("bob")->stringForKey("email"), "bob@example.edu");
}

TEST_F(TwoStudents, NobodyChangesAnotherUsersRecord) {
    auto record = userNamed("ada");
    ASSERT_TRUE(record);
    // Bob's copy of Ada's record, changed locally; the save must be refused.
    record->setObjectForKey("Hacked", "firstName");
    auto error = backend.save(record);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::AccessDenied);

    // Nor through a reference riding along with one's own save, nor by a made-up reference.
    auto forged = User::createWithoutData(ada->objectId());
    forged->setObjectForKey("Hacked", "firstName");
    bob->setObjectForKey(forged, "friend");
    EXPECT_EQ(backend.save(bob)->code(), Error::Code::AccessDenied);
    // The refused key stays dirty on Bob's object, so a later save would send it again.
    EXPECT_TRUE(bob->isDirtyForKey("friend"));
    EXPECT_EQ(userNamed("ada")->stringForKey("firstName"), "Ada");
    EXPECT_FALSE(userNamed("bob")->objectForKey("friend")); // one transaction: nothing of it was kept
}

TEST_F(TwoStudents, NobodyChangesAnotherUsersRecordsOrFiles) {
    // A copy made from nothing but the note's id still cannot overwrite Ada's note.
    auto copy = Object::createWithoutData("Note", note->objectId());
    copy->setObjectForKey("Bob's now", "text");
    EXPECT_EQ(backend.save(copy)->code(), Error::Code::AccessDenied);
    // Giving the same id another class, with Bob as sender, is refused too.
    auto asOtherClass = Object::createWithoutData("Message", note->objectId());
    asOtherClass->setObjectForKey("bob", "sender");
    EXPECT_EQ(backend.save(asOtherClass)->code(), Error::Code::AccessDenied);

    // A user record cannot be made by a plain save, only by sign-up.
    auto fakeUser = User::create();
    fakeUser->setObjectForKey("x", "firstName");
    EXPECT_EQ(backend.save(fakeUser)->code(), Error::Code::AccessDenied);

    // Ada reads her note back to show that none of the refused saves reached it.
    backend.use(adaDevice);
    auto stored = Query::create("Note")->getFirstObject();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->stringForKey("text"), "Ada's");
}

TEST_F(TwoStudents, MessagesAreReadOnlyByTheirSenderAndRecipient) {
    auto everything = Query::create("Message");
    // As Bob, a query over every message returns only the one sent to him; Ada's message to cat is
    // left out rather than failing the query.
    EXPECT_EQ(messageTexts(everything), std::vector<std::string>{"hello bob"});
    auto toCat = Query::create("Message");
    toCat->whereKeyEqualTo("recipient", "cat");
    EXPECT_TRUE(messageTexts(toCat).empty());
    EXPECT_EQ(toCat->getFirstObject(), nullptr);

    backend.use(adaDevice);
    // Ada, as the sender, sees both of her messages.
    EXPECT_EQ(messageTexts(everything), (std::vector<std::string>{"hello bob", "hello cat"}));
}

// Only a query each of whose groups names the reader as sender or recipient is answered without the
// reading rule; one group that does not is enough for the rule to hold over all of them.
TEST_F(TwoStudents, MessagesOfQueriesNamingTheReaderInSomeGroupsStayTheirs) {
    auto part = [](const char* key, const char* value) {
        auto query = Query::create("Message");
        query->whereKeyEqualTo(key, value);
        return query;
    };
    // Each case pairs an or-query with what Bob should get. A group naming Ada as sender does not
    // name Bob, so the reading rule covers the whole query, and the cat message that group matches
    // still stays hidden.
    const std::vector<std::pair<std::shared_ptr<Query>, std::vector<std::string>>> cases = {
        {Query::orQueryWithSubqueries({part("recipient", "bob"), part("sender", "bob")}), {"hello bob"}},
        {Query::orQueryWithSubqueries({part("recipient", "bob"), part("sender", "ada")}), {"hello bob"}},
        {Query::orQueryWithSubqueries({part("sender", "ada")}), {"hello bob"}},
    };
    for (auto& [query, texts] : cases)
        EXPECT_EQ(messageTexts(query), texts);
}

TEST_F(TwoStudents, AMessageNamesItsWriterAsSenderAndIsNeverChangedByAnother) {
    // Saved on Bob's device but naming Ada as sender, so it is refused.
    auto forged = message("ada", "bob", "forged");
    auto error = backend.save(forged);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::AccessDenied);
    auto fine = message("bob", "ada", "hi ada");
    EXPECT_FALSE(backend.save(fine));

    // The recipient can read Ada's message but not rewrite it.
    auto received = Query::create("Message");
    received->whereKeyEqualTo("sender", "ada");
    auto record = received->getFirstObject();
    ASSERT_TRUE(record);
    record->setObjectForKey("changed", "text");
    EXPECT_EQ(backend.save(record)->code(), Error::Code::AccessDenied);

    // Nor may the sender turn it into someone else's.
    backend.use(adaDevice);
    // Ada's own message with its sender changed to Bob is refused, even though she wrote it.
    adaMessage->setObjectForKey("bob", "sender");
    EXPECT_EQ(backend.save(adaMessage)->code(), Error::Code::AccessDenied);
    // Read as Ada through the same query, both messages come back with their texts unchanged.
    EXPECT_EQ(messageTexts(received), (std::vector<std::string>{"hello bob", "hello cat"}));
}

TEST_F(TwoStudents, AFileIdCannotBeTakenOver) {
    backend.use(adaDevice);
    auto picture = backend::File::create("image.png", {1, 2, 3});
    ada->setObjectForKey(picture, "profilePicture");
    ASSERT_FALSE(backend.save(ada));

    backend.use(bobDevice);
    // Bob calls the store directly, past the client's File type, to save three bytes of new data
    // under Ada's file id.
    backend::store::SaveRequest request;
    request.files.push_back(
        {picture->fileId(), "image.png", std::make_shared<const backend::File::Data>(3, 0)});
    auto saved = backend.client()->store()->save(backend.client()->credentials(), request);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code(), Error::Code::AccessDenied);
}

TEST_F(TwoStudents, ReadsAndWritesNeedALiveSession) {
    User::logOut();
    EXPECT_FALSE(backend.find(Query::create(User::ClassName)));
    EXPECT_EQ(backend.lastError()->code(), Error::Code::NotSignedIn);
    // The refusal names the session, not the file, so the id need not belong to a stored file.
    auto file = backend::File::createStored("AnyFile000000001", "image.png");
    std::optional<Error> error;
    file->getDataInBackground([&](auto, std::optional<Error> e) { error = e; });
    // settle runs the pending background work so the callback has fired before error is checked.
    backend.settle();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::NotSignedIn);
}

TEST_F(TwoStudents, AUserNameStaysWithItsAccountSoMessagesNeverChangeHands) {
    // Cat signs up and reads Ada's message; Cat then tries to give the name up.
    auto catDevice = backend.makeClient("cat");
    backend.use(catDevice);
    auto cat = backend.signUp("cat");
    ASSERT_TRUE(cat);
    auto everything = Query::create("Message");
    // Cat sees only the message addressed to cat, which Ada saved before Cat's account existed.
    EXPECT_EQ(messageTexts(everything), std::vector<std::string>{"hello cat"});
    cat->setUsername("kitty");
    auto error = backend.save(cat);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::InvalidValue);
    EXPECT_EQ(error->localizedDescription(), "A user name cannot be changed.");
    EXPECT_EQ(userNamed("cat")->objectId(), cat->objectId());
    EXPECT_EQ(userNamed("kitty"), nullptr);

    // Bob cannot take the name by a save of his own record, nor can a fresh sign-up.
    backend.use(bobDevice);
    bob->setUsername("cat");
    EXPECT_EQ(backend.save(bob)->localizedDescription(), "A user name cannot be changed.");
    // After his refused rename, Bob still reads only his own message, not Cat's.
    EXPECT_EQ(messageTexts(everything), std::vector<std::string>{"hello bob"});
    User::logOut();
    // With nobody signed in, a fresh sign-up as cat is refused because the name is taken.
    EXPECT_EQ(backend.signUp("cat", "other"), nullptr);
    EXPECT_EQ(backend.lastError()->code(), Error::Code::UsernameTaken);

    // Nor can anyone send as "cat" but Cat.
    EXPECT_TRUE(backend.logIn("bob"));
    EXPECT_EQ(backend.save(message("cat", "ada", "from cat?"))->code(), Error::Code::AccessDenied);
}
