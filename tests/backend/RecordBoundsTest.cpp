/*
 * Checks the limits a record's values must keep, and the exact refusal text for each: 65,536 bytes
 * per text, 64 levels of nesting, 1,048,576 bytes in all and 2,097,152 bytes of search index. Each
 * over-limit case is saved first while the store is unreachable, and it still gets InvalidValue.
 * That shows the check runs without the store. The case is then saved again with the store
 * reachable and must give the same text. The second test saves values just inside every limit and
 * reads them back whole. It also checks that a refused save which would grow a stored record past
 * the size limit leaves the stored copy as it was.
 */
#include "BackendFixture.h"

#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/User.h"

#include <gtest/gtest.h>

#include <map>

using backend::Error;
using backend::Object;
using backend::Query;
using backend::Value;

namespace {

// Exactly the per-text limit; appending "!" makes a text one byte over.
const std::string LongestText(65'536, 't');
const std::string IndexRefusal =
    "The values of one record need more than 2,097,152 bytes of search index: a list "
    "holds too many items, or its key is too long.";
const std::string SizeRefusal = "The values of one record together hold more than 1,048,576 bytes.";

// A text inside so many lists: a record's own values lie 1 deep, so it lies lists + 1 deep.
Value textInsideLists(int lists) {
    Value value("deep");
    // Each pass wraps the value in a one-item list, so 64 passes give a text 65 deep, one past the
    // limit, and 63 give 64, the deepest kept.
    for (int i = 0; i < lists; ++i)
        value = Value(Value::List{std::move(value)});
    return value;
}

// Fills keys text0 up to text(count-1) with LongestText: 15 make 983,040 bytes of text, and 17
// make 1,114,112, over the 1,048,576-byte limit.
std::map<std::string, Value> longestTexts(int count) {
    std::map<std::string, Value> values;
    for (int i = 0; i < count; ++i)
        values.emplace("text" + std::to_string(i), LongestText);
    return values;
}

std::shared_ptr<Object> noteWith(const std::map<std::string, Value>& values) {
    auto note = Object::create("Note");
    for (auto& [key, value] : values)
        note->setObjectForKey(value, key);
    return note;
}

// A failed find counts as no notes.
std::size_t notesInStore(BackendFixture& backend) {
    auto found = backend.find(Query::create("Note"));
    return found ? found->size() : 0;
}

} // namespace

// Each refusal comes before the store file is opened (so before its write lock), and stores nothing.
TEST(BackendRecordBounds, ValuesOverTheBoundsAreRefusedBeforeTheStoreIsTouched) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada"));
    struct Case {
        const char* what;
        std::map<std::string, Value> values;
        std::string error;
    };
    // The list case shows the text limit holds inside lists. The two index cases show that both
    // the number of items and the length of the key push a record toward the index limit.
    const Case cases[] = {
        {"a status one byte over 64 KiB",
         {{"status", LongestText + "!"}},
         "The value of \"status\" holds a text longer than 65,536 bytes."},
        {"such a text in a list",
         {{"statuses", std::vector<std::string>{"fine", LongestText + "!"}}},
         "The value of \"statuses\" holds a text longer than 65,536 bytes."},
        {"seventeen texts of 64 KiB", longestTexts(17), SizeRefusal},
        {"thirty thousand numbers", {{"counts", Value::List(30'000, Value(1))}}, IndexRefusal},
        {"a key of 2,000 bytes over 1,500 numbers",
         {{std::string(2'000, 'k'), Value::List(1'500, Value(1))}},
         IndexRefusal},
        {"a text 65 deep",
         {{"deep", textInsideLists(64)}},
         "The value of \"deep\" is nested deeper than 64 levels."},
    };
    for (auto& [what, values, expected] : cases) {
        SCOPED_TRACE(what);
        // If the check needed the store, this save would fail with some other error; InvalidValue
        // shows the refusal came first.
        backend.faults().setUnreachable(true);
        auto early = backend.save(noteWith(values));
        ASSERT_TRUE(early);
        EXPECT_EQ(early->code(), Error::Code::InvalidValue);
        EXPECT_EQ(early->localizedDescription(), expected);
        backend.faults().setUnreachable(false);
        // The same refusal with the store reachable, so the result does not depend on the store
        // being down.
        auto error = backend.save(noteWith(values));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->localizedDescription(), expected);
    }
    // No case left a note behind.
    EXPECT_EQ(notesInStore(backend), 0u);
}

TEST(BackendRecordBounds, ValuesWithinTheBoundsAreStoredWholeAndARecordCannotGrowPastThem) {
    BackendFixture backend;
    // bob signs up on his own client; ada then signs up on a second client, which stays current.
    auto bob = backend.makeClient("bob");
    backend.use(bob);
    ASSERT_TRUE(backend.signUp("bob"));
    backend.use(backend.makeClient("ada"));
    auto ada = backend.signUp("ada");
    ASSERT_TRUE(ada);

    // A message of 5,000 characters (four bytes each) reaches its recipient.
    std::string text;
    // 5,000 four-byte sequences make 20,000 bytes, well under the 65,536-byte text limit.
    for (int i = 0; i < 5'000; ++i)
        text += "\xF0\x9F\x98\x80";
    auto message = Object::create("Message");
    message->setObjectForKey(text, "text");
    message->setObjectForKey("ada", "sender");
    message->setObjectForKey("bob", "recipient");
    ASSERT_FALSE(backend.save(message));

    // Fifteen texts of 64 KiB, nearly 1 MiB together, and a text as deep as the store keeps one.
    auto values = longestTexts(15);
    // 63 lists put the text 64 deep, the deepest allowed, and 300 short list items stay under the
    // index limit.
    values.emplace("deep", textInsideLists(63));
    values.emplace("classes", Value::List(300, Value("MATH 1000")));
    auto note = noteWith(values);
    ASSERT_FALSE(backend.save(note));
    // ada's own record takes a text of exactly the limit.
    ada->setObjectForKey(LongestText, "status");
    ASSERT_FALSE(backend.save(ada));

    // Two more texts would take the record past 1 MiB: refused, and the record keeps what it held.
    note->setObjectForKey(LongestText, "text15");
    note->setObjectForKey(LongestText, "text16");
    auto error = backend.save(note);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), SizeRefusal);

    // bob reads from his own client, which shows ada's message reached him unchanged.
    backend.use(bob);
    auto received = Query::create("Message")->getFirstObject();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->stringForKey("text"), text);
    auto found = backend.find(Query::create("Note"));
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    auto stored = found->front();
    // The stored note holds the same number of keys as values and lacks text15, so the refused
    // save wrote none of its new keys.
    EXPECT_EQ(stored->allKeys().size(), values.size());
    EXPECT_FALSE(stored->objectForKey("text15"));
    for (auto& [key, value] : values)
        EXPECT_EQ(stored->objectForKey(key), value) << key;
    auto adaQuery = Query::create(backend::User::ClassName);
    adaQuery->whereKeyEqualTo("username", "ada");
    EXPECT_EQ(adaQuery->getFirstObject()->stringForKey("status"), LongestText);
}
