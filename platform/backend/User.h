#pragma once

#include "backend/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace backend {

// The backend's own user record: the built-in user name, password and e-mail, plus keyed values like
// any object. Its class name is "_User"; queries on users use that name (or User::query()).
//
// The user name is also readable as the key "username". The password is never readable and never kept
// on the device; the e-mail is readable only on one's own record.
class User : public Object {
public:
    static constexpr const char* ClassName = "_User";
    using SignUpCompletion = std::function<void(bool succeeded, std::optional<Error> error)>;
    using LogInCompletion = std::function<void(std::shared_ptr<User> user, std::optional<Error> error)>;

    // A new user, not yet signed up.
    static std::shared_ptr<User> create();
    static std::shared_ptr<User> createWithoutData(const std::string& objectId);

    // The signed-in user of Client::shared(): one shared object for every caller, or nothing. A local read.
    static std::shared_ptr<User> currentUser();
    // Completion later on the main run loop: the user (nothing on failure) and an error.
    static void logInWithUsernameInBackground(const std::string& username, const std::string& password,
                                              LogInCompletion completion);
    // Ends the session in the store and forgets it on the device. Synchronous.
    static void logOut();

    std::optional<std::string> username() const;
    void setUsername(const std::string& username);
    void setPassword(const std::string& password);
    std::optional<std::string> email() const;
    void setEmail(const std::string& email);

    // Stores the new account with every key set so far; on success this object becomes the current user.
    void signUpInBackground(SignUpCompletion completion = {});
    // True for the current user of a live session.
    bool isAuthenticated() const;

    std::map<std::string, DirtyEntry> pendingChanges() const override;
    void didSave(const std::string& objectId, Date createdAt, Date updatedAt,
                 const std::map<std::string, std::uint64_t>& savedVersions) override;

    static constexpr const char* UsernameKey = "username";
    static constexpr const char* PasswordKey = "password";
    static constexpr const char* EmailKey = "email";

protected:
    User();
    bool isReservedKey(const std::string& key) const override;
    // The current user's unsaved keys are remembered on the device, so a restart does not lose them.
    void didChangeLocally() override;

private:
    std::optional<std::string> m_password;
    std::uint64_t m_passwordVersion = 0;
};

} // namespace backend
