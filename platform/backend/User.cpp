/*
 * Builds the user class on top of Object: three reserved keys, plus a password held outside the
 * object's values. Sign-up and log-in are handed to UserRequests, and current-user questions go to
 * the shared client. The password takes part in a save through pendingChanges. didSave drops it
 * only when the version sent is still the latest.
 */
#include "backend/User.h"

#include "backend/Client.h"
#include "backend/UserRequests.h"

namespace backend {

User::User() : Object(ClassName) {}

std::shared_ptr<User> User::create() {
    // The user and its reference count in one allocation: a find makes thousands of users.
    struct Made : User {};
    return std::make_shared<Made>();
}

std::shared_ptr<User> User::createWithoutData(const std::string& objectId) {
    auto user = create();
    user->becomeReference(objectId);
    return user;
}

std::shared_ptr<User> User::currentUser() {
    return Client::shared().currentUser();
}

void User::logInWithUsernameInBackground(const std::string& username, const std::string& password,
                                         LogInCompletion completion) {
    UserRequests::logIn(username, password, std::move(completion));
}

void User::logOut() {
    Client::shared().logOut();
}

bool User::isReservedKey(const std::string& key) const {
    return key == UsernameKey || key == PasswordKey || key == EmailKey || Object::isReservedKey(key);
}

void User::didChangeLocally() {
    auto& client = Client::shared();
    // Compared by address, so only the one shared current-user object persists on a local change;
    // another User object with the same id does not.
    if (client.currentUser().get() == this)
        client.persistCurrentUser();
}

std::optional<std::string> User::username() const {
    return stringForKey(UsernameKey);
}

void User::setUsername(const std::string& username) {
    setReservedValue(UsernameKey, username);
}

void User::setPassword(const std::string& password) {
    // Kept out of the values so no key can read it; the fresh version makes it pending for the
    // next save.
    m_password = password;
    m_passwordVersion = nextVersion();
}

std::optional<std::string> User::email() const {
    return stringForKey(EmailKey);
}

void User::setEmail(const std::string& email) {
    setReservedValue(EmailKey, email);
}

void User::signUpInBackground(SignUpCompletion completion) {
    UserRequests::signUp(sharedAs<User>(), std::move(completion));
}

bool User::isAuthenticated() const {
    auto current = Client::shared().currentUser();
    return current.get() == this;
}

std::map<std::string, Object::DirtyEntry> User::pendingChanges() const {
    auto changes = Object::pendingChanges();
    if (m_password)
        changes.emplace(PasswordKey, DirtyEntry{*m_password, m_passwordVersion});
    return changes;
}

void User::didSave(const std::string& objectId, Date createdAt, Date updatedAt,
                   const std::map<std::string, std::uint64_t>& savedVersions) {
    Object::didSave(objectId, createdAt, updatedAt, savedVersions);
    // The password leaves the device with the save that sent it; it is never kept afterwards.
    auto saved = savedVersions.find(PasswordKey);
    // For example, the password is set at version 5 and a save starts. It is set again at version
    // 7 while the save is in flight. The save reports 5, which differs from 7, so the new password
    // stays pending.
    if (saved != savedVersions.end() && saved->second == m_passwordVersion)
        m_password.reset();
}

} // namespace backend
