/*
 * Exercises saving records through BackendFixture, which supplies a store, sign-up, log-in, save,
 * find, settle and fault injection. The tests cover which value kinds survive a round trip and
 * which keys and values setObjectForKey refuses. They also cover how dirty keys track unsaved
 * changes, and how a save cascades through references and lists. Further tests show that failed
 * saves leave everything dirty and cover background saves with their completions. storedCopy reads
 * a record back by its marker key, so objects compared this way need a unique marker.
 */
#include "BackendFixture.h"

#include "backend/File.h"
#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/User.h"

#include <gtest/gtest.h>

using backend::Error;
using backend::Object;
using backend::Query;
using backend::User;
using backend::Value;

namespace {

// The record as another device reads it from the store.
std::shared_ptr<Object> storedCopy(BackendFixture& backend, const std::shared_ptr<Object>& object) {
    // The query matches on the marker key; an object without one is searched for with an empty
    // marker.
    auto query = Query::create(object->className());
    query->whereKeyEqualTo("marker", object->stringForKey("marker").value_or(""));
    auto found = backend.find(query);
    // Returns null unless exactly one record matches, so a duplicated record also fails the
    // caller's check.
    return found && found->size() == 1 ? found->front() : nullptr;
}

} // namespace

TEST(BackendObjects, EveryKindOfValueRoundTripsThroughTheStore) {
    BackendFixture backend;
    auto user = backend.signUp("ada");
    ASSERT_TRUE(user);
    // The file is created unsaved; saving the note is expected to store it too, as isStored checks
    // below.
    auto picture = backend::File::create("image.png", {1, 2, 3});
    auto when = backend::Date(1'700'000'000.25);

    auto note = Object::create("Note");
    note->setObjectForKey("n1", "marker");
    note->setObjectForKey("héllo ✓", "text");
    note->setObjectForKey(-12.5, "number");
    note->setObjectForKey(7, "integer");
    note->setObjectForKey(false, "flag");
    note->setObjectForKey(Value::List{"a", 2.0, true}, "mixed");
    // An empty list is set to check that it reads back as empty rather than missing.
    note->setObjectForKey(std::vector<std::string>{}, "empty");
    note->setObjectForKey(picture, "picture");
    note->setObjectForKey(user, "author");
    note->setObjectForKey(when, "when");
    // save returns an optional error, so a false result means the save succeeded.
    ASSERT_FALSE(backend.save(note));
    EXPECT_FALSE(note->objectId().empty());
    EXPECT_TRUE(picture->isStored());

    auto copy = storedCopy(backend, note);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->objectId(), note->objectId());
    EXPECT_EQ(copy->createdAt(), note->createdAt());
    EXPECT_EQ(copy->stringForKey("text"), "héllo ✓");
    EXPECT_EQ(copy->numberForKey("number"), -12.5);
    // The integer 7 reads back as the number 7.0, because numbers are compared as doubles.
    EXPECT_EQ(copy->numberForKey("integer"), 7.0);
    EXPECT_EQ(copy->booleanForKey("flag"), false);
    EXPECT_EQ(copy->objectForKey("mixed"), Value(Value::List{"a", 2.0, true}));
    EXPECT_EQ(copy->stringListForKey("empty"), std::vector<std::string>{});
    EXPECT_EQ(copy->objectForKey("when")->date(), when);
    ASSERT_TRUE(copy->fileForKey("picture"));
    EXPECT_EQ(copy->fileForKey("picture")->name(), "image.png");
    auto author = copy->objectReferenceForKey("author");
    ASSERT_TRUE(author);
    EXPECT_TRUE(std::dynamic_pointer_cast<User>(author));
    EXPECT_EQ(author->objectId(), user->objectId());
    // The reference comes back as a User carrying only its id; isDataAvailable is false because
    // its fields were not loaded.
    EXPECT_FALSE(author->isDataAvailable());
    EXPECT_FALSE(copy->objectForKey("missing"));
    EXPECT_FALSE(copy->stringForKey("number")); // another kind reads as nothing
}

TEST(BackendObjects, NothingAndTheStoresOwnKeysCannotBeSet) {
    auto object = Object::create("Note");
    // Null file and object pointers, and a list holding a null object, are each refused with
    // false.
    EXPECT_FALSE(object->setObjectForKey(std::shared_ptr<backend::File>(), "picture"));
    EXPECT_FALSE(object->setObjectForKey(std::shared_ptr<Object>(), "author"));
    EXPECT_FALSE(object->setObjectForKey(Value::List{"a", std::shared_ptr<Object>()}, "list"));
    // The empty key and the store's own id and timestamp keys are refused on any object; a User
    // also refuses its account keys.
    for (auto* key : {"", "objectId", "createdAt", "updatedAt"})
        EXPECT_FALSE(object->setObjectForKey("x", key)) << key;
    auto user = User::create();
    for (auto* key : {"username", "password", "email"})
        EXPECT_FALSE(user->setObjectForKey("x", key)) << key;
    // The refused sets left nothing behind: no key and no dirty state.
    EXPECT_TRUE(object->allKeys().empty());
    EXPECT_FALSE(object->isDirty());
}

TEST(BackendObjects, DirtyKeysAreExactlyThoseSetSinceTheLastSave) {
    BackendFixture backend;
    // Fields given at sign-up are saved with it, so a fresh user has no dirty keys.
    auto user = backend.signUp("ada", "pw", {{"firstName", "Ada"}});
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->dirtyKeys().empty());
    user->setObjectForKey(1.0, "latitude");
    user->setObjectForKey(2.0, "longitude");
    EXPECT_EQ(user->dirtyKeys(), (std::set<std::string>{"latitude", "longitude"}));
    ASSERT_FALSE(backend.save(user));
    EXPECT_TRUE(user->dirtyKeys().empty());
    EXPECT_EQ(User::currentUser(), user); // a save never replaces the shared current user
}

TEST(BackendObjects, MessageSaveCarriesTheCurrentUsersUnsavedChanges) {
    BackendFixture backend;
    auto user = backend.signUp("ada");
    ASSERT_TRUE(user);
    user->setObjectForKey(48.1, "latitude");
    user->setObjectForKey(11.5, "longitude");

    auto message = Object::create("Message");
    message->setObjectForKey("hi", "text");
    message->setObjectForKey("ada", "sender");
    message->setObjectForKey("bob", "recipient");
    // Referencing the current user makes the message save cascade into that user, sending its
    // unsaved latitude and longitude.
    message->setObjectForKey(User::currentUser(), "sendingUser");
    ASSERT_FALSE(backend.save(message));
    EXPECT_FALSE(user->isDirty());
    EXPECT_FALSE(message->isDirty());

    // Logging out and back in reads the user from the store, which shows the coordinates were
    // written and not just kept in memory.
    User::logOut();
    auto again = backend.logIn("ada");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->numberForKey("latitude"), 48.1);
    EXPECT_EQ(again->numberForKey("longitude"), 11.5);
}

TEST(BackendObjects, CascadeReachesObjectsInsideListsAndNewReferencedObjects) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada"));
    auto leaf = Object::create("Note");
    leaf->setObjectForKey("leaf", "marker");
    auto middle = Object::create("Note");
    middle->setObjectForKey("middle", "marker");
    middle->setObjectForKey(Value::List{leaf}, "children");
    auto root = Object::create("Note");
    root->setObjectForKey("root", "marker");
    root->setObjectForKey(middle, "child");
    root->setObjectForKey(leaf, "shortcut"); // reached twice, created once

    // Saving root must reach middle through a reference, and leaf both through middle's list and
    // through root's shortcut.
    ASSERT_FALSE(backend.save(root));
    for (auto& object : {root, middle, leaf}) {
        EXPECT_FALSE(object->objectId().empty());
        EXPECT_FALSE(object->isDirty());
    }
    // Three records, not four, show that leaf was created once even though it was reached twice.
    EXPECT_EQ(backend.find(Query::create("Note"))->size(), 3u);
    auto storedMiddle = storedCopy(backend, middle);
    ASSERT_TRUE(storedMiddle);
    auto childrenValue = storedMiddle->objectForKey("children");
    ASSERT_TRUE(childrenValue);
    auto* children = childrenValue->list();
    ASSERT_TRUE(children);
    ASSERT_EQ(children->size(), 1u);
    // The stored list holds a reference to the same leaf record.
    EXPECT_EQ(children->front().object()->objectId(), leaf->objectId());
    auto storedRoot = storedCopy(backend, root);
    ASSERT_TRUE(storedRoot);
    EXPECT_EQ(storedRoot->objectReferenceForKey("shortcut")->objectId(), leaf->objectId());
}

TEST(BackendObjects, FailedSaveKeepsEverythingDirtyAndALaterSaveSendsIt) {
    BackendFixture backend;
    auto user = backend.signUp("ada");
    ASSERT_TRUE(user);
    user->setObjectForKey("Library", "locationName");
    auto message = Object::create("Message");
    message->setObjectForKey("m1", "marker");
    message->setObjectForKey("ada", "sender");
    message->setObjectForKey(user, "sendingUser");

    // The fault applies to the next save only, so the retry below succeeds.
    backend.faults().refuseNextSave();
    auto error = backend.save(message);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::SaveRefused);
    EXPECT_TRUE(message->objectId().empty());
    // The message gets no id, and both the message and the cascaded user keep every dirty key for
    // the retry.
    EXPECT_EQ(message->dirtyKeys(), (std::set<std::string>{"marker", "sender", "sendingUser"}));
    EXPECT_EQ(user->dirtyKeys(), std::set<std::string>{"locationName"});
    EXPECT_FALSE(storedCopy(backend, message));

    ASSERT_FALSE(backend.save(message));
    EXPECT_FALSE(message->isDirty());
    EXPECT_FALSE(user->isDirty());
    EXPECT_TRUE(storedCopy(backend, message));

    // A save failing because the store is out of reach behaves the same.
    user->setObjectForKey("Cafe", "locationName");
    backend.faults().setUnreachable(true);
    // An unreachable store gives this message, and the key stays dirty until a save with the store
    // reachable.
    EXPECT_EQ(backend.save(user)->localizedDescription(), "The store could not be reached.");
    EXPECT_TRUE(user->isDirtyForKey("locationName"));
    backend.faults().setUnreachable(false);
    EXPECT_FALSE(backend.save(user));
    EXPECT_FALSE(user->isDirty());
}

TEST(BackendObjects, KeySetAgainWhileASaveIsInFlightStaysDirty) {
    BackendFixture backend;
    auto user = backend.signUp("ada");
    ASSERT_TRUE(user);
    user->setObjectForKey(1.0, "latitude");
    user->setObjectForKey("Library", "locationName");
    bool done = false;
    user->saveInBackground([&](bool succeeded, std::optional<Error>) { done = succeeded; });
    user->setObjectForKey(2.0, "latitude"); // after the snapshot, before the answer
    backend.settle();
    ASSERT_TRUE(done);
    // The snapshot with latitude 1.0 was saved, but 2.0 was set after it. So only latitude stays
    // dirty, and locationName is clean.
    EXPECT_EQ(user->dirtyKeys(), std::set<std::string>{"latitude"});
    EXPECT_EQ(user->numberForKey("latitude"), 2.0);

    ASSERT_FALSE(backend.save(user));
    User::logOut();
    // After the second save, a fresh log-in reads 2.0, the later value.
    EXPECT_EQ(backend.logIn("ada")->numberForKey("latitude"), 2.0);
}

TEST(BackendObjects, TwoSavesInFlightCreateANewObjectOnce) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada"));
    auto note = Object::create("Note");
    note->setObjectForKey("twice", "marker");
    int succeeded = 0;
    note->saveInBackground([&](bool ok, std::optional<Error>) { succeeded += ok; });
    // The second save starts before the first one answers. Both report success, yet only one
    // record is created.
    note->saveInBackground([&](bool ok, std::optional<Error>) { succeeded += ok; });
    backend.settle();
    EXPECT_EQ(succeeded, 2);
    auto query = Query::create("Note");
    EXPECT_EQ(backend.find(query)->size(), 1u);
}

TEST(BackendObjects, SaveWithoutASessionIsRefused) {
    BackendFixture backend;
    auto note = Object::create("Note");
    note->setObjectForKey("x", "marker");
    auto error = backend.save(note);
    ASSERT_TRUE(error);
    // With no one signed in, the save fails with NotSignedIn and the note keeps its changes.
    EXPECT_EQ(error->code(), Error::Code::NotSignedIn);
    EXPECT_TRUE(note->isDirty());
}

TEST(BackendObjects, SaveCompletionIsOptionalAndNeverRunsInsideTheCall) {
    BackendFixture backend;
    auto user = backend.signUp("ada");
    ASSERT_TRUE(user);
    user->setObjectForKey("x", "status");
    // No completion is passed; this save must still run and be sent.
    user->saveInBackground();
    bool called = false;
    user->saveInBackground([&](bool, std::optional<Error>) { called = true; });
    // The completion has not run yet: it runs only once the backend settles, not inside
    // saveInBackground.
    EXPECT_FALSE(called);
    backend.settle();
    EXPECT_TRUE(called);
    EXPECT_FALSE(user->isDirty());
}
