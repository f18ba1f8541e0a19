#include "BackendFixture.h"

#include "backend/Query.h"
#include "backend/SessionFile.h"
#include "backend/User.h"
#include "foundation/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <sqlite3.h>

using backend::Query;
using backend::User;
using backend::Value;

namespace {

// A text inside so many lists: a record's own values lie 1 deep, so it lies lists + 1 deep.
Value textInsideLists(int lists) {
    Value value("deep");
    for (int i = 0; i < lists; ++i)
        value = Value(Value::List{std::move(value)});
    return value;
}

std::string jsonTextInsideLists(int lists) {
    return std::string(static_cast<std::size_t>(lists), '[') + "\"deep\"" +
           std::string(static_cast<std::size_t>(lists), ']');
}

// The session file's text with the value of "deep" written as given.
std::string withDeepValue(const std::string& sessionText, const std::string& deepValue) {
    auto session = nlohmann::json::parse(sessionText);
    session["user"]["values"]["deep"] = "PLACE";
    auto text = session.dump();
    return text.replace(text.find("\"PLACE\""), 7, deepValue);
}

// Sets a record's packed values straight in the store file, as another program could.
void overwriteRecordBody(const std::filesystem::path& store, const std::string& objectId,
                         const std::vector<std::uint8_t>& body) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE objects SET body = ?1 WHERE id = ?2", -1, &statement, nullptr),
              SQLITE_OK);
    sqlite3_bind_blob(statement, 1, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, objectId.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

} // namespace

// A value as deep as the store keeps one comes back at the next launch; a session file nesting deeper
// reads as damaged (nobody signed in, said in the log) instead of exhausting the stack.
TEST(BackendDeepNesting, ASessionFileNestedDeeperThanTheStoreKeepsReadsAsDamaged) {
    BackendFixture backend;
    auto deepest = textInsideLists(63);
    ASSERT_TRUE(backend.signUp("ada", "secret", {{"deep", deepest}}));
    backend.use(backend.makeClient("device"));
    ASSERT_TRUE(User::currentUser());
    EXPECT_EQ(User::currentUser()->objectForKey("deep"), deepest);

    auto path = backend::SessionFile::pathIn(backend.deviceFolder());
    std::ifstream in(path);
    std::string sessionText((std::istreambuf_iterator<char>(in)), {});
    for (int lists : {64, 60'000}) {
        SCOPED_TRACE(lists);
        std::ofstream(path, std::ios::trunc) << withDeepValue(sessionText, jsonTextInsideLists(lists));
        foundation::LogCapture log;
        backend.use(backend.makeClient("device"));
        EXPECT_EQ(User::currentUser(), nullptr);
        EXPECT_TRUE(log.contains("The backend session could not be read: its values nest deeper than 64."));
    }
    EXPECT_TRUE(backend.logIn("ada"));
}

// Records damaged to nest a million deep (written into the store file by another program) read as
// records without values, for their owner's log-in and for another student's find alike.
TEST(BackendDeepNesting, ARecordNestedAMillionDeepReadsAsNoValues) {
    BackendFixture backend;
    auto bob = backend.makeClient("bob");
    backend.use(bob);
    ASSERT_TRUE(backend.signUp("bob", "secret", {{"firstName", "Bob"}}));
    backend.use(backend.makeClient("ada"));
    auto ada = backend.signUp("ada", "secret", {{"firstName", "Ada"}});
    ASSERT_TRUE(ada);
    User::logOut();

    std::vector<std::uint8_t> deep = {0x81, 0xa4, 'd', 'e', 'e', 'p'}; // {"deep": [[[ ... 1 ]]]}
    deep.insert(deep.end(), 1'000'000, 0x91);
    deep.push_back(0x01);
    overwriteRecordBody(backend.storePath(), ada->objectId(), deep);

    auto again = backend.logIn("ada");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->objectForKey("firstName"));
    backend.use(bob);
    auto found = backend.find(Query::create(User::ClassName));
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2u);
    for (auto& user : *found) {
        SCOPED_TRACE(user->objectId());
        EXPECT_EQ(user->stringForKey("firstName").has_value(), user->objectId() != ada->objectId());
    }
}
