/*
 * Runs Query against a BackendFixture store, where ActiveStudents signs up five users with their
 * class lists. Each test builds queries through activeIn and Query's equality, OR and ordering
 * calls. It runs them with backend.find or getFirstObject and compares the matched usernames in
 * the order returned. Injected faults make a find return nothing and leave an error in lastError.
 * failNextFind affects only one find, while setUnreachable lasts until it is reset. Later tests
 * cover messages sent from two client devices, finds that span several pages, and a background
 * find whose completion waits for settle.
 */
#include "BackendFixture.h"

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

// Turns a find result into usernames, in the order returned. A failed find (an empty optional)
// gives an empty list, so it compares equal to "no matches"; tests that must tell the two apart
// check the optional itself. A record without a username shows as "?".
std::vector<std::string> usernames(const std::optional<Query::Objects>& objects) {
    std::vector<std::string> names;
    if (objects) {
        for (auto& object : *objects)
            names.push_back(object->stringForKey("username").value_or("?"));
    }
    return names;
}

// Gives a fresh User query for records whose activeClasses list contains title, so a caller can
// add conditions without touching any other query.
std::shared_ptr<Query> activeIn(const std::string& title) {
    auto query = Query::create(User::ClassName);
    query->whereKeyEqualTo("activeClasses", title);
    return query;
}

// Students signed up one after another, each active in the given classes.
class ActiveStudents : public ::testing::Test {
protected:
    // The order of these calls fixes the creation order ann, ben, cal, dee, eve, which the
    // createdAt ordering test expects. eve's list is empty, so no class query matches her.
    void SetUp() override {
        add("ann", {"MATH 1", "PHYS 2"});
        add("ben", {"PHYS 2"});
        add("cal", {"CHEM 3"});
        add("dee", {"MATH 1", "CHEM 3", "PHYS 2"});
        add("eve", {});
    }
    // A failed ASSERT_TRUE returns only from add, so SetUp goes on to sign up the remaining
    // students.
    void add(const std::string& name, const std::vector<std::string>& classes) {
        ASSERT_TRUE(backend.signUp(name, "pw", {{"activeClasses", classes}, {"firstName", name}}));
    }
    BackendFixture backend;
};

} // namespace

TEST_F(ActiveStudents, EqualityOnAListKeyMeansTheListContainsTheValue) {
    // Containment compares whole strings and is case-sensitive: "math 1" and the prefix "MATH"
    // match nobody.
    EXPECT_EQ(usernames(backend.find(activeIn("MATH 1"))), (std::vector<std::string>{"ann", "dee"}));
    EXPECT_EQ(usernames(backend.find(activeIn("CHEM 3"))), (std::vector<std::string>{"cal", "dee"}));
    EXPECT_EQ(usernames(backend.find(activeIn("math 1"))), std::vector<std::string>{});
    EXPECT_EQ(usernames(backend.find(activeIn("MATH"))), std::vector<std::string>{});
}

TEST_F(ActiveStudents, OrOfSubqueriesYieldsEachRecordOnce) {
    // dee is active in all three classes and ann in two, yet each name appears once; eve, with no
    // classes, is absent.
    auto query = Query::orQueryWithSubqueries({activeIn("MATH 1"), activeIn("PHYS 2"), activeIn("CHEM 3")});
    EXPECT_EQ(usernames(backend.find(query)), (std::vector<std::string>{"ann", "ben", "cal", "dee"}));
    // Repeating the same subquery still yields ann and dee once each.
    auto again = Query::orQueryWithSubqueries({activeIn("MATH 1"), activeIn("MATH 1")});
    EXPECT_EQ(usernames(backend.find(again)), (std::vector<std::string>{"ann", "dee"}));
}

TEST_F(ActiveStudents, ConditionsOnOneQueryMustAllHold) {
    auto query = activeIn("MATH 1");
    // A second condition on the same list key is ANDed with the first: only dee is in both MATH 1
    // and CHEM 3.
    query->whereKeyEqualTo("activeClasses", "CHEM 3");
    EXPECT_EQ(usernames(backend.find(query)), std::vector<std::string>{"dee"});

    // A condition added to an OR query holds for every branch.
    auto either = Query::orQueryWithSubqueries({activeIn("MATH 1"), activeIn("CHEM 3")});
    // ann and cal match a branch but fail the firstName condition, which leaves only dee.
    either->whereKeyEqualTo("firstName", "dee");
    EXPECT_EQ(usernames(backend.find(either)), std::vector<std::string>{"dee"});

    auto byName = Query::create(User::ClassName);
    byName->whereKeyEqualTo("username", "ben");
    auto found = byName->getFirstObject();
    ASSERT_TRUE(found);
    // A record found through User::ClassName comes back as a User, so the dynamic cast succeeds.
    EXPECT_TRUE(std::dynamic_pointer_cast<User>(found));
    EXPECT_EQ(found->stringForKey("firstName"), "ben");
}

TEST_F(ActiveStudents, OrderByAKeyAndByCreation) {
    auto all = Query::create(User::ClassName);
    // Ascending createdAt gives the sign-up order set in SetUp.
    all->orderByAscending("createdAt");
    EXPECT_EQ(usernames(backend.find(all)), (std::vector<std::string>{"ann", "ben", "cal", "dee", "eve"}));
    auto byName = Query::orQueryWithSubqueries({activeIn("CHEM 3"), activeIn("PHYS 2")});
    // Each firstName equals the username, so ordering by it gives alphabetical order; eve is
    // outside both branches.
    byName->orderByAscending("firstName");
    EXPECT_EQ(usernames(backend.find(byName)), (std::vector<std::string>{"ann", "ben", "cal", "dee"}));
}

TEST_F(ActiveStudents, SynchronousFirstObjectGivesARecordOrNothing) {
    auto nobody = Query::create(User::ClassName);
    nobody->whereKeyEqualTo("username", "zed");
    std::optional<Error> error;
    // A query with no match gives nullptr and leaves error empty, which tells "none" apart from a
    // failure.
    EXPECT_EQ(nobody->getFirstObject(error), nullptr);
    EXPECT_FALSE(error);

    // Only the next find fails: the first getFirstObject reports FindFailed, and the retry without
    // an error argument finds ann.
    backend.faults().failNextFind();
    auto ann = Query::create(User::ClassName);
    ann->whereKeyEqualTo("username", "ann");
    EXPECT_EQ(ann->getFirstObject(error), nullptr);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::FindFailed);
    EXPECT_TRUE(ann->getFirstObject());
}

TEST_F(ActiveStudents, FailedFindGivesNothingAndAnError) {
    backend.faults().failNextFind();
    // A failed find returns an empty optional rather than an empty list, and it records the error
    // in lastError.
    EXPECT_FALSE(backend.find(activeIn("MATH 1")));
    ASSERT_TRUE(backend.lastError());
    EXPECT_EQ(backend.lastError()->code(), Error::Code::FindFailed);
    EXPECT_TRUE(backend.find(activeIn("MATH 1"))); // only the next one fails

    // Unlike failNextFind, unreachability lasts, and the error's description is compared word for
    // word.
    backend.faults().setUnreachable(true);
    EXPECT_FALSE(backend.find(activeIn("MATH 1")));
    EXPECT_EQ(backend.lastError()->localizedDescription(), "The store could not be reached.");
}

TEST_F(ActiveStudents, MalformedQueriesFailWithAnError) {
    // An OR over two classes, equality of a list key with a list, equality with a null file and an
    // OR with no subqueries must each fail with InvalidQuery rather than return no records.
    auto mixed = Query::orQueryWithSubqueries({activeIn("MATH 1"), Query::create("Message")});
    auto listEquality = Query::create(User::ClassName);
    listEquality->whereKeyEqualTo("activeClasses", std::vector<std::string>{"MATH 1"});
    auto nullEquality = Query::create(User::ClassName);
    nullEquality->whereKeyEqualTo("profilePicture", std::shared_ptr<backend::File>());
    for (auto& query : {mixed, listEquality, nullEquality, Query::orQueryWithSubqueries({})}) {
        EXPECT_FALSE(backend.find(query));
        ASSERT_TRUE(backend.lastError());
        EXPECT_EQ(backend.lastError()->code(), Error::Code::InvalidQuery);
    }
}

// Each user signs up on their own client; use selects which client, and so which current user, the
// next calls act on.
TEST(BackendQueries, MessagesOrderedByCreationWithTheOrOfSenderAndRecipient) {
    BackendFixture backend;
    auto ada = backend.makeClient("ada");
    auto bob = backend.makeClient("bob");
    backend.use(ada);
    ASSERT_TRUE(backend.signUp("ada"));
    backend.use(bob);
    ASSERT_TRUE(backend.signUp("bob"));

    // Switching device first makes User::currentUser() the sender's own user. save returns an
    // error only on failure, so ASSERT_FALSE expects success; a failed assert returns only from
    // the lambda.
    auto send = [&](const std::shared_ptr<backend::Client>& device, const std::string& from,
                    const std::string& to, const std::string& text) {
        backend.use(device);
        auto message = Object::create("Message");
        message->setObjectForKey(text, "text");
        message->setObjectForKey(from, "sender");
        message->setObjectForKey(to, "recipient");
        message->setObjectForKey(User::currentUser(), "sendingUser");
        ASSERT_FALSE(backend.save(message));
    };
    send(ada, "ada", "bob", "1");
    send(bob, "bob", "ada", "2");
    send(ada, "ada", "ada", "3"); // to oneself: matches both branches
    send(ada, "ada", "bob", "4");

    backend.use(ada);
    auto sent = Query::create("Message");
    sent->whereKeyEqualTo("sender", "ada");
    auto received = Query::create("Message");
    received->whereKeyEqualTo("recipient", "ada");
    auto all = Query::orQueryWithSubqueries({sent, received});
    // Ordering applies across both branches. Message 2 was saved from bob's device but has ada as
    // recipient, so it falls between 1 and 3.
    all->orderByAscending("createdAt");
    auto found = backend.find(all);
    ASSERT_TRUE(found);
    std::vector<std::string> texts;
    for (auto& message : *found)
        texts.push_back(*message->stringForKey("text"));
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "4"}));
    // Checks the timestamps themselves, each one no earlier than the one before.
    for (std::size_t i = 1; i < found->size(); ++i)
        EXPECT_LE(*(*found)[i - 1]->createdAt(), *(*found)[i]->createdAt());
}

TEST(BackendQueries, FindPagesPastEveryInternalPageSize) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada"));
    // Page sizes 1, 5, 22, 23 and 200 cover the smallest page, a size that leaves a partial last
    // page (5+5+5+5+3), one under the count, exactly the count and more than the count.
    constexpr int count = 23;
    for (int i = 0; i < count; ++i) {
        auto note = Object::create("Note");
        note->setObjectForKey(i, "index");
        note->setObjectForKey("all", "group");
        ASSERT_FALSE(backend.save(note));
    }
    for (std::size_t pageSize : {1u, 5u, 22u, 23u, 200u}) {
        SCOPED_TRACE(pageSize);
        // The page size is set on the current client, and each find must join every page into all
        // 23 notes ordered by index.
        backend.client()->setFindPageSize(pageSize);
        auto query = Query::create("Note");
        query->whereKeyEqualTo("group", "all");
        query->orderByAscending("index");
        auto found = backend.find(query);
        ASSERT_TRUE(found);
        ASSERT_EQ(found->size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ((*found)[i]->numberForKey("index"), i);
    }
}

TEST(BackendQueries, FindCompletionComesLaterOnTheMainLoop) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada"));
    bool called = false;
    bool onMain = false;
    // The completion must not run during the call. It runs only once settle drives the main loop,
    // and it runs on that loop's thread.
    Query::create(User::ClassName)->findObjectsInBackground([&](auto objects, auto error) {
        called = true;
        onMain = foundation::RunLoop::main().isMainThread();
        EXPECT_TRUE(objects);
        EXPECT_FALSE(error);
    });
    EXPECT_FALSE(called);
    backend.settle();
    EXPECT_TRUE(called);
    EXPECT_TRUE(onMain);
}
