/*
 * Checks that setting a key to the value it already holds does not make a record dirty, and that a
 * save with nothing dirty writes no commit, counted by the store's writtenCommits. The fixture
 * signs up ada, gives her one value of each kind and saves. It then saves a note whose author is
 * ada. Other tests show that a real change costs one synced device write and one commit, while an
 * unchanged save still meets the store's refusals and access checks. The last test sets each kind
 * of value both to an equal value and to an unequal one, and checks dirtiness, synced writes and
 * the session file's unsaved keys.
 */
#include "BackendFixture.h"

#include "backend/File.h"
#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/SessionFile.h"
#include "backend/User.h"
#include "backend/store/Store.h"
#include "foundation/AtomicFile.h"

#include <gtest/gtest.h>

#include <cmath>

using backend::Error;
using backend::Object;
using backend::Query;
using backend::User;
using backend::Value;

namespace {

// A student's record with every kind of value a save can repeat, and a note of theirs.
class UnchangedSaves : public ::testing::Test {
protected:
    // ada is saved before the note, so its author refers to a stored record.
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

    // latitude is the only variable, so passing 47.25 repeats every stored value and passing 47.5
    // changes exactly one.
    static void setValues(Object& user, double latitude) {
        user.setObjectForKey(std::vector<std::string>{"MATH 1", "PHYS 2"}, "activeClasses");
        user.setObjectForKey(std::vector<std::string>{"problem set", ""}, "statuses");
        user.setObjectForKey(latitude, "latitude");
        user.setObjectForKey(true, "hasPreviouslyActivated");
        user.setObjectForKey(backend::Date(1'700'000'000.5), "lastSeen");
    }

    // Commits written so far by the current client's store.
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
    // Sets the email she already has, if she has one; this must not mark her dirty either.
    if (auto email = ada->email())
        ada->setEmail(*email);
    EXPECT_FALSE(ada->isDirty()); // every value set is the one it held
    EXPECT_FALSE(backend.save(ada));
    EXPECT_FALSE(ada->isDirty());
    EXPECT_EQ(ada->updatedAt(), updatedAt);

    note->setObjectForKey("draft", "text");
    // Saving the note also covers its author, and neither writes a commit.
    EXPECT_FALSE(backend.save(note)); // the note and its author, both unchanged
    EXPECT_FALSE(backend.save(ada));  // nothing set at all
    EXPECT_EQ(writes(), before);

    // A save the store refuses stays refused, changes or not.
    for (double latitude : {47.25, 47.5}) {
        SCOPED_TRACE(latitude);
        backend.faults().refuseNextSave();
        setValues(*ada, latitude);
        auto error = backend.save(ada);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), Error::Code::SaveRefused);
        EXPECT_EQ(ada->isDirty(), latitude != 47.25);
    }
}

TEST_F(UnchangedSaves, OneChangedValueAmongEqualOnesIsOneSyncedCommit) {
    auto before = writes();
    setValues(*ada, 47.5);
    EXPECT_FALSE(backend.save(ada));
    // One changed value among equal ones costs exactly one commit.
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
    // A new key, a new note and a new password each cost one commit: one plus three makes four.
    EXPECT_EQ(writes(), before + 4);
}

// bob's copy still holds 47.25, so setting 47.5 is a change on his side even though it matches the
// store. The save is refused with AccessDenied, and his copy stays dirty.
TEST_F(UnchangedSaves, AnUnchangedSaveOfAnotherStudentsRecordIsStillRefused) {
    auto adasDevice = backend.client();
    auto bob = backend.makeClient("bob");
    backend.use(bob);
    ASSERT_TRUE(backend.signUp("bob"));
    auto query = Query::create(User::ClassName);
    query->whereKeyEqualTo("username", "ada");
    auto adaSeenByBob = query->getFirstObject();
    ASSERT_TRUE(adaSeenByBob);
    // Ada moves; Bob sets what she now holds, a change to his copy that leaves the store's record as it is.
    backend.use(adasDevice);
    ada->setObjectForKey(47.5, "latitude");
    ASSERT_FALSE(backend.save(ada));
    backend.use(bob);
    adaSeenByBob->setObjectForKey(47.5, "latitude");
    auto error = backend.save(adaSeenByBob);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::AccessDenied);
    EXPECT_TRUE(adaSeenByBob->isDirty());
}

TEST_F(UnchangedSaves, SettingTheValueAKeyHoldsChangesNothingOnTheDevice) {
    auto picture = backend::File::create("image.png", {1, 2, 3});
    // Two records that do not refer back to her.
    auto pinned = Object::create("Note");
    auto otherNote = Object::create("Note");
    for (const auto& record : {pinned, otherNote}) {
        record->setObjectForKey("pinned", "text");
        ASSERT_FALSE(backend.save(record));
    }
    // count is stored from the integer 1 and zero from the integer 0, which the cases below
    // compare against.
    ada->setObjectForKey(picture, "profilePicture");
    ada->setObjectForKey(pinned, "note");
    ada->setObjectForKey(1, "count");
    ada->setObjectForKey(0, "zero");
    ASSERT_FALSE(backend.save(ada));

    struct SetCase {
        const char* key;
        Value value;
        bool changes;
    };
    // Equal as the store keeps them: of the same kind, lists in order, files and records by identity.
    const std::vector<SetCase> cases{
        {"activeClasses", std::vector<std::string>{"MATH 1", "PHYS 2"}, false},
        {"activeClasses", std::vector<std::string>{"PHYS 2", "MATH 1"}, true},
        {"activeClasses", Value::List{"MATH 1", "PHYS 2", 3}, true},
        {"statuses", std::vector<std::string>{"problem set", ""}, false},
        {"latitude", 47.25, false},
        {"latitude", std::nextafter(47.25, 48.0), true},
        {"hasPreviouslyActivated", true, false},
        {"hasPreviouslyActivated", 1, true},
        {"count", 1.0, false},
        {"count", true, true},
        {"count", "1", true},
        {"zero", -0.0, true},
        {"lastSeen", backend::Date(1'700'000'000.5), false},
        {"lastSeen", 1'700'000'000.5, true},
        {"profilePicture", picture, false},
        {"profilePicture", backend::File::create("image.png", {1, 2, 3}), true},
        {"note", Object::createWithoutData("Note", pinned->objectId()), false},
        {"note", otherNote, true},
    };
    auto sessionFolder = backend.client()->deviceFolder();
    for (const auto& setCase : cases) {
        SCOPED_TRACE(std::string(setCase.key) + (setCase.changes ? " changed" : " unchanged"));
        auto held = ada->objectForKey(setCase.key);
        ASSERT_TRUE(held);
        // Both counts are taken before the set, so each case measures only its own effects.
        auto syncs = foundation::AtomicFile::syncedWrites();
        auto commits = writes();

        // setObjectForKey returns true whether or not the value changes.
        EXPECT_TRUE(ada->setObjectForKey(setCase.value, setCase.key));
        EXPECT_EQ(ada->isDirtyForKey(setCase.key), setCase.changes);
        // A change is on the device before the program goes on.
        EXPECT_EQ(foundation::AtomicFile::syncedWrites() - syncs, setCase.changes ? 1u : 0u);
        auto session = backend::SessionFile::read(sessionFolder);
        ASSERT_TRUE(session);
        // The session file lists the key as unsaved only when it changed.
        EXPECT_EQ(session->unsavedKeys.count(setCase.key), setCase.changes ? 1u : 0u);

        // Each case's save clears dirtiness, and an unchanged case must add no commit.
        EXPECT_FALSE(backend.save(ada));
        EXPECT_FALSE(ada->isDirty());
        if (!setCase.changes) {
            EXPECT_EQ(writes(), commits);
        }
        // Puts the held value back and saves, so that the next case starts from the stored values
        // again.
        ada->setObjectForKey(*held, setCase.key);
        ASSERT_FALSE(backend.save(ada));
    }
}
