#include "BackendFixture.h"

#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/store/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using backend::Object;
using backend::Value;
using backend::store::FindPosition;
using backend::store::QueryDescription;

namespace {

// Notes of one group, each with a "rank" to order by: some without one (they sort first), some with a
// text (before every number), and ties that fall back to creation order.
class NotesPagedWhileTheyChange : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(backend.signUp("ada")); }

    std::shared_ptr<Object> add(const std::string& name, std::optional<Value> rank) {
        auto note = Object::create("Note");
        note->setObjectForKey("all", "group");
        note->setObjectForKey(name, "name");
        if (rank)
            note->setObjectForKey(*rank, "rank");
        EXPECT_FALSE(backend.save(note));
        return note;
    }

    static QueryDescription notes(std::optional<std::string> orderKey) {
        return {"Note", {{{"group", "all"}}}, std::move(orderKey)};
    }

    std::vector<std::string> names(const std::vector<backend::store::RecordData>& records) {
        std::vector<std::string> names;
        for (auto& record : records)
            names.push_back(record.values().value("name", "?"));
        return names;
    }

    std::vector<std::string> wholeAnswer(const QueryDescription& query) {
        auto all = backend.client()->store()->find(backend.client()->credentials(), query, 0, 1000);
        EXPECT_TRUE(all.ok());
        return all.ok() ? names(all.value()) : std::vector<std::string>{};
    }

    BackendFixture backend;
};

} // namespace

// Between every two pages every note is saved again, and notes are added: one that sorts after
// everything read so far (the paged answer must take it) and, ordered by rank, one that sorts before
// the page boundary (already passed: it must not push a note read before into the next page, as
// counting rows would).
TEST_F(NotesPagedWhileTheyChange, PagedAnswerEqualsTheWholeAnswerInEveryOrder) {
    std::vector<std::shared_ptr<Object>> saved;
    const std::vector<std::optional<Value>> ranks = {3,   1, std::nullopt, "b", 2, 3, "a", 1,
                                                     -4., 7, std::nullopt, 5,   2, 9};
    for (std::size_t i = 0; i < ranks.size(); ++i)
        saved.push_back(add("note" + std::to_string(i), ranks[i]));

    int added = 0;
    for (auto order : {std::optional<std::string>(), std::optional<std::string>("createdAt"),
                       std::optional<std::string>("rank")}) {
        SCOPED_TRACE(order.value_or("creation"));
        auto query = notes(order);
        auto& store = *backend.client()->store();
        std::vector<std::string> paged;
        std::vector<std::string> passed; // added behind the boundary: not in this read
        std::optional<FindPosition> after;
        constexpr std::size_t pageSize = 4;
        for (;;) {
            auto page = store.findPage(backend.client()->credentials(), query, after, pageSize);
            ASSERT_TRUE(page.ok());
            auto pageNames = names(page.value().records);
            paged.insert(paged.end(), pageNames.begin(), pageNames.end());
            if (page.value().records.size() < pageSize)
                break;
            after = page.value().last;

            for (auto& note : saved) {
                note->setObjectForKey(added, "touched");
                ASSERT_FALSE(backend.save(note));
            }
            ++added;
            saved.push_back(add("late" + std::to_string(added), 1000 + added));
            if (order == "rank") {
                // Without a rank it sorts first, behind the boundary.
                passed.push_back("early" + std::to_string(added));
                add(passed.back(), std::nullopt);
            }
        }
        auto whole = wholeAnswer(query);
        std::erase_if(whole, [&](const std::string& name) {
            return std::find(passed.begin(), passed.end(), name) != passed.end();
        });
        EXPECT_EQ(paged, whole);
    }
}

// The client's find reads the same answer whatever its page size, in each order.
TEST_F(NotesPagedWhileTheyChange, ClientFindIsTheSameForEveryPageSize) {
    const std::vector<std::optional<Value>> ranks = {2, std::nullopt, "x", 2, -1, 8, std::nullopt, 0.5};
    for (std::size_t i = 0; i < ranks.size(); ++i)
        add("note" + std::to_string(i), ranks[i]);
    for (auto order : {"rank", "createdAt", "updatedAt"}) {
        SCOPED_TRACE(order);
        auto expected = wholeAnswer(notes(std::string(order)));
        ASSERT_EQ(expected.size(), ranks.size());
        for (std::size_t pageSize : {1u, 3u, 8u}) {
            backend.client()->setFindPageSize(pageSize);
            auto query = backend::Query::create("Note");
            query->whereKeyEqualTo("group", "all");
            query->orderByAscending(order);
            auto found = backend.find(query);
            ASSERT_TRUE(found);
            std::vector<std::string> got;
            for (auto& note : *found)
                got.push_back(note->stringForKey("name").value_or("?"));
            EXPECT_EQ(got, expected) << "page size " << pageSize;
        }
    }
}

// A caller that reads every page gets the pages after the first from one reading of the answer, but
// only while nothing is committed: a change saved between two pages, by this device or another, is in
// the next page.
TEST_F(NotesPagedWhileTheyChange, PagesReadAheadGiveWayToAnyCommit) {
    std::vector<std::shared_ptr<Object>> saved;
    for (int i = 0; i < 9; ++i)
        saved.push_back(add("note" + std::to_string(i), std::nullopt));
    auto adaClient = backend.client();
    auto& store = *adaClient->store();
    auto page = [&](const std::optional<FindPosition>& after) {
        auto found = store.findPage(adaClient->credentials(), notes(std::nullopt), after, 3,
                                    backend::store::FindReading::EveryPage);
        EXPECT_TRUE(found.ok());
        return found.ok() ? found.value() : backend::store::FindPage{};
    };

    auto first = page(std::nullopt);
    EXPECT_EQ(names(first.records), (std::vector<std::string>{"note0", "note1", "note2"}));
    saved[4]->setObjectForKey("renamed4", "name");
    ASSERT_FALSE(backend.save(saved[4]));
    auto second = page(first.last);
    EXPECT_EQ(names(second.records), (std::vector<std::string>{"note3", "renamed4", "note5"}));

    auto otherDevice = backend.makeClient("other");
    backend.use(otherDevice);
    ASSERT_TRUE(backend.logIn("ada"));
    auto note7 = Object::createWithoutData("Note", saved[7]->objectId());
    note7->setObjectForKey("renamed7", "name");
    ASSERT_FALSE(backend.save(note7));
    backend.use(adaClient);
    auto third = page(second.last);
    EXPECT_EQ(names(third.records), (std::vector<std::string>{"note6", "renamed7", "note8"}));
    EXPECT_TRUE(page(third.last).records.empty());
}

// What was read ahead for one student is never handed to another, who may see less of the same
// records (a user's own record holds the e-mail address).
TEST_F(NotesPagedWhileTheyChange, PagesReadAheadAreTheReadersOwn) {
    auto adaClient = backend.client();
    auto bobClient = backend.makeClient("bob");
    backend.use(bobClient);
    ASSERT_TRUE(backend.signUp("bob"));
    backend.use(adaClient);
    auto& store = *adaClient->store();
    QueryDescription users{backend::User::ClassName, {{}}, std::nullopt};
    auto page = [&](const std::shared_ptr<backend::Client>& reader,
                    const std::optional<FindPosition>& after) {
        auto found =
            store.findPage(reader->credentials(), users, after, 1, backend::store::FindReading::EveryPage);
        EXPECT_TRUE(found.ok());
        return found.ok() ? found.value() : backend::store::FindPage{};
    };

    auto first = page(bobClient, std::nullopt); // ada's record; bob's own, with his address, read ahead
    ASSERT_EQ(first.records.size(), 1u);
    EXPECT_FALSE(first.records[0].values().contains("email"));
    auto second = page(adaClient, first.last);
    ASSERT_EQ(second.records.size(), 1u);
    EXPECT_EQ(second.records[0].values().value("username", ""), "bob");
    EXPECT_FALSE(second.records[0].values().contains("email"));
}
