#pragma once

#include "backend/Error.h"
#include "backend/store/Credentials.h"
#include "backend/store/StoreOptions.h"
#include "foundation/Object.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace backend {

namespace store {
class Store;
}
class User;

// The backend client of one device: the embedded store it talks to, the folder where the device keeps
// its session, the application identifier and client key, and the signed-in user.
//
// The program (or a test) creates one and installs it; the application reaches it through shared().
// Before any install, shared() is a client without a store, and every request fails with an error.
// Requests run on the main run loop's worker pool; completions come back to the main run loop.
class Client : public foundation::Object {
public:
    static std::shared_ptr<Client> create(std::filesystem::path storePath, std::filesystem::path deviceFolder,
                                          store::StoreOptions options = {});

    static Client& shared();
    static std::shared_ptr<Client> sharedPointer();
    // Installs the client that shared() gives; nothing resets to an unconfigured client.
    static void install(std::shared_ptr<Client> client);
    static void reset() { install(nullptr); }

    // Each must be exactly 40 ASCII letters and digits; with anything else every request fails with
    // Error::invalidConfiguration().
    void setApplicationIdClientKey(const std::string& applicationId, const std::string& clientKey);
    // Registers an identifier and key with the embedded store, so that requests carrying them are
    // accepted. Safe to repeat. Synchronous.
    std::optional<Error> registerApplicationIdClientKey(const std::string& applicationId,
                                                        const std::string& clientKey);

    // The signed-in user, read from the device folder on first use; one shared object for every caller.
    std::shared_ptr<User> currentUser();
    // Ends the session in the store (when reachable) and forgets it on the device. Synchronous.
    void logOut();

    const std::filesystem::path& storePath() const { return m_storePath; }
    const std::filesystem::path& deviceFolder() const { return m_deviceFolder; }
    // The store this client talks to (fault injection in tests goes through it); nothing when unconfigured.
    std::shared_ptr<store::Store> store() const { return m_store; }

    // How many records one page of a find brings from the store.
    std::size_t findPageSize() const { return m_findPageSize; }
    void setFindPageSize(std::size_t size) { m_findPageSize = size == 0 ? 1 : size; }

    // --- Used by the backend's own classes. ---
    // Nothing when requests may go out; otherwise why not.
    std::optional<Error> configurationError() const;
    store::Credentials credentials() const;
    // Makes the user the current user of a new session and keeps both on the device.
    void becomeCurrentUser(std::shared_ptr<User> user, const std::string& sessionToken);
    // Writes the current user's saved state to the device folder (not once its session has ended).
    void persistCurrentUser();
    // Every request's error passes here: when the store says the session has ended (unused too long,
    // or a password change elsewhere), the device forgets it, so the next launch has no current user.
    void noteRequestError(const Error& error);

private:
    Client(std::filesystem::path storePath, std::filesystem::path deviceFolder,
           std::shared_ptr<store::Store> store);
    Client() = default;
    void loadCurrentUser();

    std::filesystem::path m_storePath;
    std::filesystem::path m_deviceFolder;
    std::shared_ptr<store::Store> m_store;
    std::string m_applicationId;
    std::string m_clientKey;
    bool m_configured = false;
    std::shared_ptr<User> m_currentUser;
    std::string m_sessionToken;
    bool m_loadedCurrentUser = false;
    bool m_sessionEnded = false;
    std::size_t m_findPageSize = 1000;
};

} // namespace backend
