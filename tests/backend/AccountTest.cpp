/*
 * Checks accounts and client configuration against a store that BackendFixture sets up. It covers
 * sign-up, log-in, log-out, the session file on the device and the session token in the store, and
 * how a client refuses requests when its identifier, key or store is wrong. backend.use swaps in a
 * new client on the same device folder, which is how these tests model a restart. backend.settle
 * runs queued background work so that completions can be checked, and failures are read back
 * through backend.lastError.
 */
#include "BackendFixture.h"

#include "backend/Client.h"
#include "backend/SessionFile.h"
#include "backend/User.h"
#include "backend/store/Store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>

using backend::Client;
using backend::Error;
using backend::User;

TEST(BackendAccounts, SignUpMakesTheCurrentUserAndLogInBringsBackEveryStoredValue) {
    BackendFixture backend;
    auto user = backend.signUp(
        "ada", "pw1", {{"firstName", "Ada"}, {"currentClasses", std::vector<std::string>{"MATH 1"}}});
    ASSERT_TRUE(user) << backend.lastError()->localizedDescription();
    // A saved record gets an id and a creation time from the store and has no pending changes.
    EXPECT_FALSE(user->objectId().empty());
    EXPECT_TRUE(user->createdAt().has_value());
    EXPECT_FALSE(user->isDirty());
    EXPECT_EQ(User::currentUser(), user);
    EXPECT_EQ(Client::shared().currentUser(), user);

    User::logOut();
    EXPECT_EQ(User::currentUser(), nullptr);

    // Logging in again brings back every stored key, the list included, but never the password.
    auto again = backend.logIn("ada", "pw1");
    ASSERT_TRUE(again);
    EXPECT_EQ(User::currentUser(), again);
    EXPECT_EQ(again->objectId(), user->objectId());
    EXPECT_EQ(again->username(), "ada");
    EXPECT_EQ(again->email(), "ada@example.edu");
    EXPECT_EQ(again->stringForKey("firstName"), "Ada");
    EXPECT_EQ(again->stringListForKey("currentClasses"), std::vector<std::string>{"MATH 1"});
    EXPECT_FALSE(again->objectForKey("password"));
    EXPECT_FALSE(again->isDirty());
}

TEST(BackendAccounts, LogInFailuresNeverSayWhetherTheNameExists) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada", "right"));
    User::logOut();

    // The cases are a wrong password, an unknown name, an empty password, both empty, and the name
    // in other letter case. Each must fail with the same message, so a caller cannot tell which
    // part was wrong, and names are matched case-sensitively.
    for (auto [name, password] : {std::pair{"ada", "wrong"}, std::pair{"nobody", "right"},
                                  std::pair{"ada", ""}, std::pair{"", ""}, std::pair{"ADA", "right"}}) {
        SCOPED_TRACE(std::string(name) + " / " + password);
        EXPECT_EQ(backend.logIn(name, password), nullptr);
        ASSERT_TRUE(backend.lastError());
        EXPECT_EQ(backend.lastError()->localizedDescription(), "Invalid username/password.");
        EXPECT_EQ(User::currentUser(), nullptr);
    }
}

TEST(BackendAccounts, DuplicateUserNameIsRefusedAndTheFirstAccountKeepsItsPassword) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada", "first"));
    User::logOut();
    // A second sign-up with a taken name is refused without signing anyone in.
    EXPECT_EQ(backend.signUp("ada", "second"), nullptr);
    ASSERT_TRUE(backend.lastError());
    EXPECT_EQ(backend.lastError()->localizedDescription(), "Account already exists for this username.");
    EXPECT_EQ(User::currentUser(), nullptr);
    // The refused attempt did not replace the first account's password.
    EXPECT_EQ(backend.logIn("ada", "second"), nullptr);
    EXPECT_TRUE(backend.logIn("ada", "first"));
}

TEST(BackendAccounts, SignUpNeedsAUserNameAndAPassword) {
    BackendFixture backend;
    auto noPassword = User::create();
    noPassword->setUsername("ada");
    std::optional<Error> error;
    // Sign-up with a name but no password fails through the completion, which only runs once
    // settle drains the queue.
    noPassword->signUpInBackground([&](bool, std::optional<Error> e) { error = e; });
    backend.settle();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), Error::Code::MissingField);
    EXPECT_EQ(backend.signUp("", "pw"), nullptr);
    EXPECT_EQ(backend.lastError()->code(), Error::Code::MissingField);
}

TEST(BackendAccounts, CurrentUserSurvivesARestartOfTheClientWithItsUnsavedKeys) {
    BackendFixture backend;
    auto user = backend.signUp("ada", "pw", {{"firstName", "Ada"}});
    ASSERT_TRUE(user);
    // Changed after the sign-up and never saved, so it exists only on the device.
    user->setObjectForKey(51.5, "latitude"); // set, never saved

    // The next run: a new client on the same device folder and store.
    backend.use(backend.makeClient("device"));
    auto restored = User::currentUser();
    ASSERT_TRUE(restored);
    // A restart builds a new User object, but later calls hand back that same one.
    EXPECT_NE(restored, user);
    EXPECT_EQ(restored, User::currentUser());
    EXPECT_EQ(restored->objectId(), user->objectId());
    EXPECT_EQ(restored->username(), "ada");
    EXPECT_EQ(restored->stringForKey("firstName"), "Ada");
    EXPECT_EQ(restored->numberForKey("latitude"), 51.5);
    // Only the unsaved key is dirty, so the restored user still knows what it owes the store.
    EXPECT_EQ(restored->dirtyKeys(), std::set<std::string>{"latitude"});

    // Its session still works: the remembered change goes out with the next save.
    EXPECT_FALSE(backend.save(restored));
    User::logOut();
    // A fresh log-in reads from the store, which shows the dirty key was saved.
    auto fresh = backend.logIn("ada", "pw");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->numberForKey("latitude"), 51.5);
}

TEST(BackendAccounts, SessionFileIsOwnerOnlyAndHoldsNeitherPasswordNorItsTokenInTheStore) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada", "very-secret-password"));
    auto path = backend::SessionFile::pathIn(backend.deviceFolder());
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // Mode 0600: read and write for the owner, nothing for group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600);

    auto contents = backend::SessionFile::read(backend.deviceFolder());
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->token.size(), 64u); // 256 random bits, hex
    std::ifstream sessionFile(path);
    std::string sessionText((std::istreambuf_iterator<char>(sessionFile)), {});
    // The session file holds a token, not the password.
    EXPECT_EQ(sessionText.find("very-secret-password"), std::string::npos);

    // The store file and its -wal file are read together, because SQLite may still hold recent
    // writes in the write-ahead log.
    backend.settle();
    std::ifstream storeFile(backend.storePath(), std::ios::binary);
    std::string storeBytes((std::istreambuf_iterator<char>(storeFile)), {});
    std::ifstream walFile(backend.storePath().string() + "-wal", std::ios::binary);
    storeBytes.append(std::istreambuf_iterator<char>(walFile), {});
    EXPECT_EQ(storeBytes.find("very-secret-password"), std::string::npos);
    // The store keeps neither the password nor the raw session token, while an argon2id hash is
    // present.
    EXPECT_EQ(storeBytes.find(contents->token), std::string::npos);
    EXPECT_NE(storeBytes.find("$argon2id$"), std::string::npos);
}

TEST(BackendAccounts, LogOutEndsTheSessionInTheStoreAndForgetsItOnTheDevice) {
    BackendFixture backend;
    auto user = backend.signUp("ada");
    ASSERT_TRUE(user);
    // Kept so it can be tried against the store after logout.
    auto token = backend::SessionFile::read(backend.deviceFolder())->token;

    User::logOut();
    EXPECT_EQ(User::currentUser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(backend::SessionFile::pathIn(backend.deviceFolder())));
    // A restart after logout finds no user to restore.
    backend.use(backend.makeClient("device"));
    EXPECT_EQ(User::currentUser(), nullptr);

    // The old token no longer opens anything.
    auto find =
        backend.client()->store()->find({BackendFixture::ApplicationId, BackendFixture::ClientKey, token},
                                        {User::ClassName, {{}}, std::nullopt}, 0, 10);
    // The call goes to the store directly with the saved token, past the client's session state,
    // so the refusal shows that the store itself ended the session.
    ASSERT_FALSE(find.ok());
    EXPECT_EQ(find.error().code(), Error::Code::InvalidSession);
}

TEST(BackendAccounts, LogOutWithAnUnreachableStoreStillForgetsTheUser) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada"));
    // Logout must not depend on reaching the store: the device still drops its user and its
    // session file.
    backend.faults().setUnreachable(true);
    User::logOut();
    EXPECT_EQ(User::currentUser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(backend::SessionFile::pathIn(backend.deviceFolder())));
}

TEST(BackendAccounts, CompletionsArriveLaterOnTheMainLoopEvenForRefusals) {
    BackendFixture backend;
    auto loop = &foundation::RunLoop::main();
    int calls = 0;
    bool onMain = true;
    auto user = User::create();
    user->setUsername("ada");
    user->setPassword("pw");
    user->signUpInBackground([&](bool, std::optional<Error>) {
        ++calls;
        onMain = onMain && loop->isMainThread();
    });
    User::logInWithUsernameInBackground("nobody", "pw", [&](std::shared_ptr<User>, std::optional<Error>) {
        ++calls;
        onMain = onMain && loop->isMainThread();
    });
    Client::shared().setApplicationIdClientKey("short", "key"); // refused at once, answered later
    User::logInWithUsernameInBackground("ada", "pw", [&](std::shared_ptr<User>, std::optional<Error> error) {
        ++calls;
        EXPECT_TRUE(error && error->code() == Error::Code::InvalidConfiguration);
    });
    // Every completion, refusals included, waits for settle; none runs inside the call that queued
    // it.
    EXPECT_EQ(calls, 0);
    backend.settle();
    EXPECT_EQ(calls, 3);
    // Only the first two completions record the thread; the third checks its error code instead.
    EXPECT_TRUE(onMain);
}

TEST(BackendConfiguration, MalformedIdentifierOrKeyFailsEveryRequestWithAClearError) {
    BackendFixture backend;
    const std::string good(40, 'a');
    // Each case breaks one rule: 39 or 41 characters, an empty key, a key ending in a dash, a last
    // identifier byte that is no letter or digit, or a key of spaces. Each error message must name
    // the rule of 40 letters and digits.
    const std::pair<std::string, std::string> cases[] = {
        {std::string(39, 'a'), good},
        {std::string(41, 'a'), good},
        {good, ""},
        {good, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb-"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xC3", good},
        {good, std::string(40, ' ')},
    };
    for (auto& [identifier, key] : cases) {
        SCOPED_TRACE(identifier);
        SCOPED_TRACE(key);
        Client::shared().setApplicationIdClientKey(identifier, key);
        EXPECT_EQ(backend.signUp("ada"), nullptr);
        EXPECT_EQ(backend.lastError()->code(), Error::Code::InvalidConfiguration);
        EXPECT_NE(backend.lastError()->localizedDescription().find("40 letters and digits"),
                  std::string::npos);
        EXPECT_FALSE(backend.find(backend::Query::create("Message")));
        EXPECT_EQ(backend.lastError()->code(), Error::Code::InvalidConfiguration);
        // register returns an error on failure, so true here means registration refuses the same
        // pair.
        EXPECT_TRUE(Client::shared().registerApplicationIdClientKey(identifier, key));
    }
}

TEST(BackendConfiguration, UnregisteredApplicationIsRefusedAndRegistrationIsSafeToRepeat) {
    BackendFixture backend;
    const std::string otherId = "Other0Application0Identifier000000000001";
    const std::string otherKey = "Other0Client0Key000000000000000000000001";
    // A well-formed pair that the store has not registered.
    Client::shared().setApplicationIdClientKey(otherId, otherKey);
    EXPECT_EQ(backend.signUp("ada"), nullptr);
    EXPECT_EQ(backend.lastError()->code(), Error::Code::UnregisteredApplication);

    // Registering the same pair three times succeeds each time; an empty result means no error.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Client::shared().registerApplicationIdClientKey(otherId, otherKey));
    EXPECT_TRUE(backend.signUp("ada"));

    // The right identifier with another key is still refused.
    Client::shared().setApplicationIdClientKey(otherId, BackendFixture::ClientKey);
    EXPECT_EQ(backend.logIn("ada"), nullptr);
    EXPECT_EQ(backend.lastError()->code(), Error::Code::UnregisteredApplication);
}

TEST(BackendConfiguration, ClientWithoutAStoreRefusesEveryRequest) {
    BackendFixture backend;
    // reset leaves the shared client with no store, so every call below must fail with the
    // not-configured message, and logOut must still return.
    Client::reset();
    EXPECT_EQ(User::currentUser(), nullptr);
    EXPECT_EQ(backend.logIn("ada"), nullptr);
    EXPECT_EQ(backend.lastError()->localizedDescription(), "The backend is not configured.");
    User::logOut(); // harmless
}

TEST(BackendConfiguration, UnreachableStoreSaysSo) {
    BackendFixture backend;
    backend.faults().setUnreachable(true);
    EXPECT_EQ(backend.signUp("ada"), nullptr);
    EXPECT_EQ(backend.lastError()->localizedDescription(), "The store could not be reached.");

    // A store file in a folder that does not exist cannot be reached either.
    backend::store::StoreOptions options;
    // A client on a path whose folder does not exist; the failure shows up at the first request,
    // registration, not at create.
    auto nowhere =
        Client::create(backend.folder() / "missing" / "store.sqlite", backend.deviceFolder(), options);
    EXPECT_EQ(
        nowhere->registerApplicationIdClientKey(BackendFixture::ApplicationId, BackendFixture::ClientKey)
            ->localizedDescription(),
        "The store could not be reached.");
}

TEST(BackendConfiguration, DamagedSessionFileOrStoreFileIsReportedAndBreaksNothing) {
    BackendFixture backend;
    ASSERT_TRUE(backend.signUp("ada"));
    // Empty text, cut-off JSON, a token of the wrong type, an array, and a token with an empty
    // user: each must leave the next launch signed out.
    for (auto* damage : {"", "{", "{\"token\": 5}", "[1, 2, 3]", "{\"token\": \"x\", \"user\": {}}"}) {
        SCOPED_TRACE(damage);
        // Overwrites the session file, then restarts the client on the same folder.
        std::ofstream(backend::SessionFile::pathIn(backend.deviceFolder()), std::ios::trunc) << damage;
        backend.use(backend.makeClient("device"));
        EXPECT_EQ(User::currentUser(), nullptr);
    }
    EXPECT_TRUE(backend.logIn("ada")); // the account itself is untouched

    auto notAStore = backend.folder() / "not-a-store.sqlite";
    // A file of plain bytes where the store should be; the client reports it as unreachable.
    std::ofstream(notAStore) << std::string(4096, 'x');
    backend::store::StoreOptions options;
    // Given its own device folder, so Ada's session in the fixture's folder plays no part.
    auto client = Client::create(notAStore, backend.deviceFolder("other"), options);
    auto error =
        client->registerApplicationIdClientKey(BackendFixture::ApplicationId, BackendFixture::ClientKey);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), "The store could not be reached.");
}
