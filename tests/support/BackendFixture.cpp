/*
 * Sets up a real embedded store in a per-process, per-instance temporary folder, with an optional
 * manual main run loop and a "device" client installed as the shared client. Extra clients on the
 * same store come from makeClient and are installed with use(). Every helper starts work in the
 * background and then settles the main loop, so the callback has run and the captured locals are
 * filled before it returns. All clients share one clock offset.
 */
#include "BackendFixture.h"

#include "backend/Date.h"
#include "backend/store/Store.h"

#include <atomic>
#include <unistd.h>

using backend::Client;

// The process id together with a counter keeps names apart across processes and across fixtures in
// one process; a leftover folder of the same name is removed first.
static std::filesystem::path freshFolder() {
    static std::atomic<int> counter = 0;
    auto name = "tavrin-backend-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    auto path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

BackendFixture::BackendFixture(bool installRunLoop) : m_folder(freshFolder()) {
    // The loop is installed as main before the first client is made, so the client's work finds
    // it.
    if (installRunLoop) {
        m_loop = foundation::RunLoop::makeManual();
        foundation::RunLoop::installMain(m_loop);
    }
    m_client = makeClient("device");
    Client::install(m_client);
}

BackendFixture::~BackendFixture() {
    // Pending work is drained first so callbacks still run while the client is installed.
    if (m_loop)
        m_loop->runUntilIdle();
    Client::reset();
    m_client.reset();
    if (m_loop)
        foundation::RunLoop::installMain(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::shared_ptr<Client> BackendFixture::makeClient(const std::string& deviceName,
                                                   backend::store::StoreOptions::PasswordCost cost) const {
    backend::store::StoreOptions options;
    options.passwordCost = cost;
    // The lambda captures the shared offset, not its value, so advanceStoreClock moves every
    // client made before or after; an offset of 3600 puts each store an hour ahead.
    options.clock = [offset = m_storeClockOffset] {
        return backend::Date::now().timeIntervalSince1970() + offset->load();
    };
    auto client = Client::create(storePath(), deviceFolder(deviceName), options);
    // The keys are registered with the store, then set as the ones this client sends.
    client->registerApplicationIdClientKey(ApplicationId, ClientKey);
    client->setApplicationIdClientKey(ApplicationId, ClientKey);
    return client;
}

void BackendFixture::use(const std::shared_ptr<Client>& client) {
    m_client = client;
    Client::install(client);
}

backend::store::FaultInjector& BackendFixture::faults() const {
    // The faults belong to the store of whichever client is currently held, so they follow use().
    return m_client->store()->faults();
}

void BackendFixture::settle() {
    // Needs a main loop installed, by this fixture or by whatever else set one.
    foundation::RunLoop::main().runUntilIdle();
}

std::shared_ptr<backend::User> BackendFixture::signUp(const std::string& username,
                                                      const std::string& password,
                                                      const std::map<std::string, backend::Value>& values) {
    auto user = backend::User::create();
    user->setUsername(username);
    user->setPassword(password);
    user->setEmail(username + "@example.edu");
    for (auto& [key, value] : values)
        user->setObjectForKey(value, key);
    bool succeeded = false;
    // The callback captures locals by reference; settle() must run before returning, or it could
    // fire after they are gone.
    user->signUpInBackground([&](bool success, std::optional<backend::Error> error) {
        succeeded = success;
        m_lastError = error;
    });
    settle();
    return succeeded ? user : nullptr;
}

std::shared_ptr<backend::User> BackendFixture::logIn(const std::string& username,
                                                     const std::string& password) {
    std::shared_ptr<backend::User> result;
    backend::User::logInWithUsernameInBackground(
        username, password, [&](std::shared_ptr<backend::User> user, std::optional<backend::Error> error) {
            result = user;
            m_lastError = error;
        });
    settle();
    return result;
}

std::optional<backend::Error> BackendFixture::save(const std::shared_ptr<backend::Object>& object) {
    std::optional<backend::Error> failure;
    bool done = false;
    object->saveInBackground([&](bool, std::optional<backend::Error> error) {
        failure = error;
        done = true;
    });
    settle();
    // A callback that never ran counts as a refused save, so the caller always sees an outcome.
    if (!done)
        failure = backend::Error::saveRefused();
    m_lastError = failure;
    return failure;
}

std::optional<backend::Query::Objects> BackendFixture::find(const std::shared_ptr<backend::Query>& query) {
    std::optional<backend::Query::Objects> found;
    query->findObjectsInBackground(
        [&](std::optional<backend::Query::Objects> objects, std::optional<backend::Error> error) {
            found = std::move(objects);
            m_lastError = error;
        });
    settle();
    // Empty when the query failed; lastError() then holds the reason.
    return found;
}
