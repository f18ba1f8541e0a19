#include "BackendFixture.h"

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

// A student's record with every kind of value a save can repeat, and a note of theirs.
class UnchangedSaves : public ::testing::Test {
protected:
    void SetUp() override {
        ada = backend.signUp("ada");
        ASSERT_TRUE(ada);
        setValues(*ada, 47.25);
        ASSERT_FALSE(backend.save(ada));
        note = Object::create("Note");
        note->setObjectForKey("draft", "text");
        note->setObjectForKey(ada, "author");
        ASSERT_FALSE(backend.save(note));
    }

    static void setValues(Object& user, double latitude) {
        user.setObjectForKey(std::vector<std::string>{"MATH 1", "PHYS 2"}, "activeClasses");
        user.setObjectForKey(std::vector<std::string>{"problem set", ""}, "statuses");
        user.setObjectForKey(latitude, "latitude");
        user.setObjectForKey(true, "hasPreviouslyActivated");
        user.setObjectForKey(backend::Date(1'700'000'000.5), "lastSeen");
    }

    std::uint64_t writes() { return backend.client()->store()->writtenCommits(); }

    BackendFixture backend;
    std::shared_ptr<User> ada;
    std::shared_ptr<Object> note;
};

} // namespace

TEST_F(UnchangedSaves, SavingTheStoredValuesAgainSucceedsAndWritesNothing) {
    auto before = writes();
    auto updatedAt = ada->updatedAt();
    setValues(*ada, 47.25);
    if (auto email = ada->email())
        ada->setEmail(*email);
    ASSERT_TRUE(ada->isDirty());
    EXPECT_FALSE(backend.save(ada));
    EXPECT_FALSE(ada->isDirty());
    EXPECT_EQ(ada->updatedAt(), updatedAt);

    note->setObjectForKey("draft", "text");
    EXPECT_FALSE(backend.save(note)); // the note and its author, both unchanged
    EXPECT_FALSE(backend.save(ada));  // nothing set at all
    EXPECT_EQ(writes(), before);

    // A save the store refuses stays refused, changes or not.
    backend.faults().refuseNextSave();
    setValues(*ada, 47.25);
    auto error = backend.save(ada);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::SaveRefused);
    EXPECT_TRUE(ada->isDirty());
}

TEST_F(UnchangedSaves, OneChangedValueAmongEqualOnesIsOneSyncedCommit) {
    auto before = writes();
    setValues(*ada, 47.5);
    EXPECT_FALSE(backend.save(ada));
    EXPECT_EQ(writes(), before + 1);

    auto query = Query::create(User::ClassName);
    query->whereKeyEqualTo("username", "ada");
    auto stored = query->getFirstObject();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->numberForKey("latitude"), 47.5);

    // A key the record did not have, a new record and a password are changes too.
    ada->setObjectForKey("Library", "locationName");
    EXPECT_FALSE(backend.save(ada));
    EXPECT_FALSE(backend.save(Object::create("Note")));
    ada->setPassword("another secret");
    EXPECT_FALSE(backend.save(ada));
    EXPECT_EQ(writes(), before + 4);
}

TEST_F(UnchangedSaves, AnUnchangedSaveOfAnotherStudentsRecordIsStillRefused) {
    auto bob = backend.makeClient("bob");
    backend.use(bob);
    ASSERT_TRUE(backend.signUp("bob"));
    auto query = Query::create(User::ClassName);
    query->whereKeyEqualTo("username", "ada");
    auto adaSeenByBob = query->getFirstObject();
    ASSERT_TRUE(adaSeenByBob);
    adaSeenByBob->setObjectForKey(47.25, "latitude");
    auto error = backend.save(adaSeenByBob);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::AccessDenied);
    EXPECT_TRUE(adaSeenByBob->isDirty());
}
