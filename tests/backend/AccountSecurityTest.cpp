#include "BackendFixture.h"

#include "backend/Query.h"
#include "backend/SessionFile.h"
#include "backend/User.h"
#include "backend/store/Store.h"
#include "foundation/OwnerOnlyFolder.h"

#include <gtest/gtest.h>

#include <latch>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

using backend::Error;
using backend::Query;
using backend::User;
using Cost = backend::store::StoreOptions::PasswordCost;

namespace {

constexpr double Day = 24 * 60 * 60;

// One text read straight from the store file, as someone with a copy of it would.
std::string storedText(const std::filesystem::path& store, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return text;
}

unsigned modeOf(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

std::optional<Error> findError(BackendFixture& backend) {
    if (backend.find(Query::create(User::ClassName)))
        return std::nullopt;
    return backend.lastError();
}

} // namespace

TEST(BackendAccountSecurity, RepeatedFailuresCloseANameWithDelaysThatDoubleWhetherItExistsOrNot) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada", "right"));
    ASSERT_TRUE(backend.signUp("bob", "right"));
    User::logOut();

    for (const char* name : {"ada", "nobody"}) {
        SCOPED_TRACE(name);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(backend.logIn(name, "wrong"), nullptr);
        // Closed for a second: the right password gets the same answer as a wrong one.
        EXPECT_EQ(backend.logIn(name, "right"), nullptr);
        EXPECT_EQ(backend.lastError()->localizedDescription(), "Invalid username/password.");
        backend.advanceStoreClock(0.5);
        EXPECT_EQ(backend.logIn(name, "right"), nullptr);
    }
    EXPECT_TRUE(backend.logIn("bob", "right")); // other names are not touched
    User::logOut();

    // Each further failure doubles the delay, up to a quarter of an hour.
    backend.advanceStoreClock(1);
    double delay = 1;
    for (int failure = 6; failure <= 17; ++failure) {
        SCOPED_TRACE(failure);
        EXPECT_EQ(backend.logIn("ada", "wrong"), nullptr);
        delay = std::min(delay * 2, 900.0);
        backend.advanceStoreClock(delay - 0.25);
        EXPECT_EQ(backend.logIn("ada", "right"), nullptr);
        backend.advanceStoreClock(0.5);
    }
    EXPECT_EQ(delay, 900.0);
    EXPECT_TRUE(backend.logIn("ada", "right"));

    // A success starts the count again: four failures close nothing.
    User::logOut();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(backend.logIn("ada", "wrong"), nullptr);
    EXPECT_TRUE(backend.logIn("ada", "right"));
}

// Guesses made at once, from as many devices (each with its own connection to the store, as separate
// processes have), get the same number of password checks as guesses made one after another: every
// guess let through is counted before its password is checked.
TEST(BackendAccountSecurity, SimultaneousGuessesGetNoMoreChecksThanSequentialOnes) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada", "right"));
    ASSERT_TRUE(backend.signUp("bob", "right"));
    User::logOut();
    constexpr int Guesses = 12;
    std::vector<std::shared_ptr<backend::Client>> devices;
    for (int i = 0; i < Guesses; ++i)
        devices.push_back(backend.makeClient("guesser" + std::to_string(i)));
    auto guessAtOnce = [&](const std::string& name) {
        std::latch start(Guesses);
        std::vector<std::thread> threads;
        for (auto& device : devices) {
            threads.emplace_back([&, device] {
                start.arrive_and_wait();
                device->store()->logIn(device->credentials(), name, "wrong");
            });
        }
        for (auto& thread : threads)
            thread.join();
    };
    auto checked = [&](const std::string& name) {
        return storedText(backend.storePath(),
                          "SELECT failures FROM login_failures WHERE username = '" + name + "'");
    };

    // Four rounds, each followed by a wait longer than the longest delay so far.
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < Guesses; ++i)
            EXPECT_EQ(backend.logIn("ada", "wrong"), nullptr);
        guessAtOnce("bob");
        EXPECT_EQ(checked("ada"), std::to_string(4 + round)); // five, then one per round
        EXPECT_EQ(checked("bob"), checked("ada"));
        backend.advanceStoreClock(10);
    }
    EXPECT_TRUE(backend.logIn("bob", "right"));
    User::logOut();
    EXPECT_TRUE(backend.logIn("ada", "right"));
}

TEST(BackendAccountSecurity, APasswordChangeEndsTheAccountsOtherSessions) {
    BackendFixture backend;
    auto phone = backend.client();
    auto tablet = backend.makeClient("tablet");
    auto ada = backend.signUp("ada", "old");
    ASSERT_TRUE(ada);
    backend.use(tablet);
    ASSERT_TRUE(backend.logIn("ada", "old"));

    backend.use(phone);
    ada->setPassword("new");
    ASSERT_FALSE(backend.save(ada));
    EXPECT_FALSE(findError(backend)); // the session that changed it goes on

    backend.use(tablet);
    auto error = findError(backend);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::InvalidSession);
    EXPECT_EQ(error->localizedDescription(), "The session has ended. Please log in again.");
    backend.use(backend.makeClient("tablet")); // the tablet's next launch
    EXPECT_EQ(User::currentUser(), nullptr);
    EXPECT_EQ(backend.logIn("ada", "old"), nullptr);
    EXPECT_TRUE(backend.logIn("ada", "new"));
}

TEST(BackendAccountSecurity, ASessionUnusedForNinetyDaysEndsAndUseIsWrittenAtMostDaily) {
    BackendFixture backend;
    auto ada = backend.signUp("ada");
    ASSERT_TRUE(ada);
    backend.settle();
    auto wal = backend.storePath().string() + "-wal";
    auto walSize = std::filesystem::file_size(wal);

    // Reads within a day of the last recorded use write nothing.
    for (int hour = 0; hour < 3; ++hour) {
        backend.advanceStoreClock(6 * 60 * 60);
        EXPECT_FALSE(findError(backend));
    }
    EXPECT_EQ(std::filesystem::file_size(wal), walSize);

    // A session in use lives on: each use counts from the last one.
    backend.advanceStoreClock(89 * Day);
    EXPECT_FALSE(findError(backend));
    backend.advanceStoreClock(89 * Day);
    EXPECT_FALSE(findError(backend));

    backend.advanceStoreClock(91 * Day);
    auto error = findError(backend);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::InvalidSession);
    ada->setObjectForKey("Ada", "firstName"); // no longer remembered on the device
    EXPECT_EQ(backend.save(ada)->code(), Error::Code::InvalidSession);
    EXPECT_FALSE(std::filesystem::exists(backend::SessionFile::pathIn(backend.deviceFolder())));
    backend.use(backend.makeClient("device"));
    EXPECT_EQ(User::currentUser(), nullptr);
    EXPECT_TRUE(backend.logIn("ada"));
}

TEST(BackendAccountSecurity, AHashOfAnotherCostStillVerifiesAndIsRedoneAtTheNextLogIn) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada", "pw"));
    User::logOut();
    const std::string hashSql = "SELECT password_hash FROM accounts WHERE username = 'ada'";
    auto cheap = storedText(backend.storePath(), hashSql);
    EXPECT_EQ(cheap.rfind("$argon2id$v=19$m=8,t=1,", 0), 0u) << cheap;

    backend.use(backend.makeClient("device", Cost::Interactive));
    EXPECT_EQ(backend.logIn("ada", "wrong"), nullptr);
    EXPECT_EQ(storedText(backend.storePath(), hashSql), cheap); // only a right password rehashes
    ASSERT_TRUE(backend.logIn("ada", "pw"));
    auto rehashed = storedText(backend.storePath(), hashSql);
    EXPECT_EQ(rehashed.rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << rehashed;
    User::logOut();
    EXPECT_TRUE(backend.logIn("ada", "pw"));
    EXPECT_EQ(storedText(backend.storePath(), hashSql), rehashed);
}

TEST(BackendAccountSecurity, TheDecoyHashIsMadeWithTheStoreAndSharedByEveryClient) {
    BackendFixture backend;
    const std::string decoySql = "SELECT value FROM store_values WHERE name = 'decoy_password_hash'";
    auto decoy = storedText(backend.storePath(), decoySql);
    EXPECT_EQ(decoy.rfind("$argon2id$v=19$m=8,t=1,", 0), 0u) << decoy;

    backend.use(backend.makeClient("other"));
    EXPECT_EQ(backend.logIn("nobody"), nullptr);
    EXPECT_EQ(storedText(backend.storePath(), decoySql), decoy);
    // A store opened at another cost makes one at that cost, so an unknown name costs what a known one does.
    backend.use(backend.makeClient("third", Cost::Interactive));
    EXPECT_EQ(backend.logIn("nobody"), nullptr);
    EXPECT_EQ(storedText(backend.storePath(), decoySql).rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u);
}

TEST(BackendAccountSecurity, TheStoreAndItsFoldersAreTheOwnersOnly) {
    BackendFixture backend;
    auto keeper = backend.makeClient("keeper"); // an open connection keeps SQLite's companion files
    ASSERT_TRUE(backend.signUp("ada"));
    backend.settle();
    auto store = backend.storePath().string();
    for (auto& path : {store, store + "-wal", store + "-shm"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(modeOf(path), 0600u);
    }

    // A store left readable by an older version is narrowed when it is next opened.
    backend.use(nullptr);
    for (auto& path : {store, store + "-wal", store + "-shm"})
        ::chmod(path.c_str(), 0666);
    backend.use(backend.makeClient("device"));
    EXPECT_TRUE(User::currentUser());
    EXPECT_FALSE(findError(backend));
    for (auto& path : {store, store + "-wal", store + "-shm"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(modeOf(path), 0600u);
    }

    auto data = backend.folder() / "data" / "tavrin";
    EXPECT_FALSE(foundation::OwnerOnlyFolder::create(data));
    EXPECT_EQ(modeOf(data), 0700u);
    EXPECT_EQ(modeOf(data.parent_path()), 0700u);
    EXPECT_EQ(modeOf(backend.folder()) & 0700, 0700u); // folders that were there are left alone
}
