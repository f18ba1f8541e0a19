/*
 * Holds the backend connection state: the installed shared client, the application keys, the
 * session token and the signed-in user. A client built by create() owns a store. The default that
 * shared() makes on demand has none, so configurationError() and registration report it as not
 * configured. The current user is read from the session file on first access and written back by
 * persistCurrentUser(). An invalid-session error or logOut() removes that file.
 */
#include "backend/Client.h"

#include "backend/SessionFile.h"
#include "backend/User.h"
#include "backend/ValueCoder.h"
#include "backend/store/Store.h"

#include <algorithm>

namespace backend {

// A function-local static that holds the installed client; it is empty until install() or the
// first sharedPointer() call.
static std::shared_ptr<Client>& installedClient() {
    static std::shared_ptr<Client> client;
    return client;
}

Client::Client(std::filesystem::path storePath, std::filesystem::path deviceFolder,
               std::shared_ptr<store::Store> store)
    : m_storePath(std::move(storePath)), m_deviceFolder(std::move(deviceFolder)), m_store(std::move(store)) {}

std::shared_ptr<Client> Client::create(std::filesystem::path storePath, std::filesystem::path deviceFolder,
                                       store::StoreOptions options) {
    auto store = std::make_shared<store::Store>(storePath, options);
    return std::shared_ptr<Client>(
        new Client(std::move(storePath), std::move(deviceFolder), std::move(store)));
}

Client& Client::shared() {
    return *sharedPointer();
}

std::shared_ptr<Client> Client::sharedPointer() {
    auto& client = installedClient();
    // The fallback is a default-constructed client with no store, paths or keys; install() can
    // replace it later.
    if (!client)
        client = std::shared_ptr<Client>(new Client());
    return client;
}

void Client::install(std::shared_ptr<Client> client) {
    installedClient() = std::move(client);
}

// Exactly 40 ASCII letters or digits, the same form Settings::isBackendKeyForm() accepts.
static bool isWellFormed(const std::string& text) {
    return text.size() == 40 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// Stores the keys without checking them; configurationError() tests their form at each use, and
// m_configured records that keys were supplied, even empty ones.
void Client::setApplicationIdClientKey(const std::string& applicationId, const std::string& clientKey) {
    m_applicationId = applicationId;
    m_clientKey = clientKey;
    m_configured = true;
}

std::optional<Error> Client::registerApplicationIdClientKey(const std::string& applicationId,
                                                            const std::string& clientKey) {
    if (!m_store)
        return Error::notConfigured();
    // Malformed keys are refused before the store sees them.
    if (!isWellFormed(applicationId) || !isWellFormed(clientKey))
        return Error::invalidConfiguration();
    return m_store->registerApplication(applicationId, clientKey);
}

std::optional<Error> Client::configurationError() const {
    if (!m_store || !m_configured)
        return Error::notConfigured();
    if (!isWellFormed(m_applicationId) || !isWellFormed(m_clientKey))
        return Error::invalidConfiguration();
    return std::nullopt;
}

store::Credentials Client::credentials() const {
    return {m_applicationId, m_clientKey, m_sessionToken};
}

std::shared_ptr<User> Client::currentUser() {
    // Loads at most once per client; later calls return the cached user, or nullptr when loading
    // found nothing.
    if (!m_loadedCurrentUser)
        loadCurrentUser();
    return m_currentUser;
}

void Client::loadCurrentUser() {
    // Set first, so that a missing or unreadable session file is not read again on every call.
    m_loadedCurrentUser = true;
    if (m_deviceFolder.empty())
        return;
    auto saved = SessionFile::read(m_deviceFolder);
    // A saved record of another class, or one that ValueCoder cannot turn into a User, leaves no
    // current user and no token.
    if (!saved || saved->user.className != User::ClassName)
        return;
    auto user = std::dynamic_pointer_cast<User>(ValueCoder::makeObject(saved->user));
    if (!user)
        return;
    // Keys that were set but not saved before the last run ended still go out with the next save.
    for (auto& key : saved->unsavedKeys) {
        if (auto value = user->objectForKey(key))
            user->restoreUnsaved(key, *value);
    }
    m_currentUser = std::move(user);
    m_sessionToken = saved->token;
}

void Client::becomeCurrentUser(std::shared_ptr<User> user, const std::string& sessionToken) {
    m_loadedCurrentUser = true;
    // Cleared before persisting, because persistCurrentUser() writes nothing once a session has
    // ended.
    m_sessionEnded = false;
    m_currentUser = std::move(user);
    m_sessionToken = sessionToken;
    persistCurrentUser();
}

void Client::persistCurrentUser() {
    if (!m_currentUser || m_deviceFolder.empty() || m_sessionEnded)
        return;
    SessionFile::Contents contents;
    contents.token = m_sessionToken;
    contents.user.className = m_currentUser->className();
    contents.user.objectId = m_currentUser->objectId();
    // A missing date is stored as the seconds of a default Date.
    contents.user.createdAt = m_currentUser->createdAt().value_or(Date()).timeIntervalSince1970();
    contents.user.updatedAt = m_currentUser->updatedAt().value_or(Date()).timeIntervalSince1970();
    auto values = nlohmann::json::object();
    for (auto& [key, value] : m_currentUser->values())
        values[key] = ValueCoder::encode(value);
    contents.user.setValues(values);
    for (auto& key : m_currentUser->dirtyKeys()) {
        // The password key is left out of the unsaved keys written to the session file.
        if (key != User::PasswordKey)
            contents.unsavedKeys.insert(key);
    }
    SessionFile::write(m_deviceFolder, contents);
}

void Client::noteRequestError(const Error& error) {
    // Only the first invalid-session error acts: it removes the saved session but keeps the user
    // and token in memory.
    if (error.code() != Error::Code::InvalidSession || m_sessionEnded)
        return;
    m_sessionEnded = true;
    if (!m_deviceFolder.empty())
        SessionFile::remove(m_deviceFolder);
}

void Client::logOut() {
    // Loads first, so that a saved token is known and can be sent to the store.
    if (!m_loadedCurrentUser)
        loadCurrentUser();
    // The store is told only when there is a token and a valid configuration; the local session is
    // cleared either way.
    if (m_store && !m_sessionToken.empty() && !configurationError())
        m_store->logOut(credentials());
    if (!m_deviceFolder.empty())
        SessionFile::remove(m_deviceFolder);
    m_currentUser.reset();
    m_sessionToken.clear();
}

} // namespace backend
