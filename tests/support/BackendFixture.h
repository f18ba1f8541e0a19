#pragma once

#include "backend/Client.h"
#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "backend/store/FaultInjector.h"
#include "backend/store/StoreOptions.h"
#include "foundation/RunLoop.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

// A real embedded store in a fresh temporary folder, a manual main run loop, and a backend client for
// one device, configured, registered and installed as Client::shared(). More devices on the same store
// come from makeClient(); use() installs one. Everything is undone when the fixture goes.
class BackendFixture {
public:
    static constexpr const char* ApplicationId = "Tavrin0Test0Application0Identifier000001";
    static constexpr const char* ClientKey = "Tavrin0Test0Client0Key000000000000000001";

    explicit BackendFixture(bool installRunLoop = true);
    ~BackendFixture();
    BackendFixture(const BackendFixture&) = delete;
    BackendFixture& operator=(const BackendFixture&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path storePath() const { return m_folder / "store.sqlite"; }
    std::filesystem::path deviceFolder(const std::string& name = "device") const { return m_folder / name; }

    std::shared_ptr<backend::Client> client() const { return m_client; }
    // Another device on the same store, configured and registered, not installed. Its store hashes
    // passwords at the given cost (the cheapest unless a test is about the cost).
    std::shared_ptr<backend::Client>
    makeClient(const std::string& deviceName, backend::store::StoreOptions::PasswordCost cost =
                                                  backend::store::StoreOptions::PasswordCost::Minimum) const;
    void use(const std::shared_ptr<backend::Client>& client);
    backend::store::FaultInjector& faults() const;

    // Runs the main loop until nothing is left to do, work on the pool included.
    void settle();
    // Moves the stores' clock (dates, session ages, log-in delays) of every client of this fixture.
    void advanceStoreClock(double seconds) { *m_storeClockOffset += seconds; }

    // Sign-up and log-in on the installed client, settled; nothing on failure (the error is kept).
    std::shared_ptr<backend::User> signUp(const std::string& username, const std::string& password = "secret",
                                          const std::map<std::string, backend::Value>& values = {});
    std::shared_ptr<backend::User> logIn(const std::string& username, const std::string& password = "secret");
    // Saves and settles; the error when the save failed.
    std::optional<backend::Error> save(const std::shared_ptr<backend::Object>& object);
    std::optional<backend::Query::Objects> find(const std::shared_ptr<backend::Query>& query);
    const std::optional<backend::Error>& lastError() const { return m_lastError; }

private:
    std::filesystem::path m_folder;
    std::shared_ptr<std::atomic<double>> m_storeClockOffset = std::make_shared<std::atomic<double>>(0);
    std::shared_ptr<foundation::RunLoop> m_loop;
    std::shared_ptr<backend::Client> m_client;
    std::optional<backend::Error> m_lastError;
};
