#pragma once

#include "backend/store/Account.h"

#include <optional>
#include <string>

namespace backend::store {

class Database;

// Accounts and their sessions. A session is a random 256-bit token; only its digest is stored.
class AccountTable {
public:
    explicit AccountTable(Database& database) : m_database(database) {}

    std::optional<Account> byUsername(const std::string& username);
    std::optional<Account> byUserId(const std::string& userId);
    // Throws StoreFailure(usernameTaken) when the name is in use, also by a concurrent sign-up.
    void insert(const Account& account);
    void setEmail(const std::string& userId, const std::string& email);
    void setPasswordHash(const std::string& userId, const std::string& passwordHash);

    // Returns the new token, in clear: the only time it exists outside the device.
    std::string createSession(const std::string& userId, double now);
    std::optional<Account> accountForSession(const std::string& token);
    void endSession(const std::string& token);

private:
    std::optional<Account> readOne(const char* sql, const std::string& argument);

    Database& m_database;
};

} // namespace backend::store
