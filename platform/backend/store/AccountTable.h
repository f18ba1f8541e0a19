#pragma once

#include "backend/store/Account.h"

#include <optional>
#include <string>

namespace backend::store {

class Database;

// Accounts and their sessions. A session is a random 256-bit token; only its digest is stored. A
// session unused for SessionLifetime seconds has ended.
class AccountTable {
public:
    static constexpr double SessionLifetime = 90 * 24 * 60 * 60;
    static constexpr double UseRecordInterval = 24 * 60 * 60;

    explicit AccountTable(Database& database) : m_database(database) {}

    std::optional<Account> byUsername(const std::string& username);
    std::optional<Account> byUserId(const std::string& userId);
    // Throws StoreFailure(usernameTaken) when the name is in use, also by a concurrent sign-up.
    void insert(const Account& account);
    void setEmail(const std::string& userId, const std::string& email);
    void setPasswordHash(const std::string& userId, const std::string& passwordHash);
    // Only while the account still has the old hash (a password changed meanwhile is kept).
    void replacePasswordHash(const std::string& userId, const std::string& oldHash,
                             const std::string& newHash);

    // Returns the new token, in clear: the only time it exists outside the device.
    std::string createSession(const std::string& userId, double now);
    // Nothing for an unknown or ended session (an ended one is removed); records the use.
    std::optional<Account> accountForSession(const std::string& token, double now);
    void endSession(const std::string& token);
    void endOtherSessions(const std::string& userId, const std::string& keptToken);

private:
    std::optional<Account> readOne(const char* sql, const std::string& argument);

    Database& m_database;
};

} // namespace backend::store
