/*
 * Keeps accounts and sessions in SQLite tables. Each method gets Database's cached prepared
 * statement for its fixed SQL, binds values, then runs or steps it. A session token is generated
 * here and returned in clear, but stored and looked up only as Digest::of(token), so every session
 * method hashes the token first. Reading a session ends it when it has gone unused too long, and
 * writes down its use at most once per UseRecordInterval.
 */
#include "backend/store/AccountTable.h"

#include "backend/RandomIdentifier.h"
#include "backend/store/Database.h"
#include "backend/store/Digest.h"
#include "backend/store/StoreFailure.h"

#include <sqlite3.h>

namespace backend::store {

// The SQL must select the four account columns in Account's field order, and only the first
// matching row is read. On no match, the next statement() call resets the statement.
std::optional<Account> AccountTable::readOne(const char* sql, const std::string& argument) {
    auto& statement = m_database.statement(sql);
    statement.bind(1, argument);
    if (!statement.step())
        return std::nullopt;
    Account account{statement.text(0), statement.text(1), statement.text(2), statement.text(3)};
    statement.reset();
    return account;
}

std::optional<Account> AccountTable::byUsername(const std::string& username) {
    return readOne("SELECT user_id, username, email, password_hash FROM accounts WHERE username = ?1",
                   username);
}

std::optional<Account> AccountTable::byUserId(const std::string& userId) {
    return readOne("SELECT user_id, username, email, password_hash FROM accounts WHERE user_id = ?1", userId);
}

// A unique-key and a primary-key conflict are both reported as a taken user name; every other
// failure is rethrown as it was.
static bool isUniquenessFailure(const StoreFailure& failure) {
    return failure.sqliteCode() == SQLITE_CONSTRAINT_UNIQUE ||
           failure.sqliteCode() == SQLITE_CONSTRAINT_PRIMARYKEY;
}

void AccountTable::insert(const Account& account) {
    auto& statement = m_database.statement(
        "INSERT INTO accounts (user_id, username, email, password_hash) VALUES (?1, ?2, ?3, ?4)");
    statement.bind(1, account.userId)
        .bind(2, account.username)
        .bind(3, account.email)
        .bind(4, account.passwordHash);
    try {
        statement.run();
    } catch (const StoreFailure& failure) {
        if (isUniquenessFailure(failure))
            throw StoreFailure(Error::usernameTaken());
        throw;
    }
}

void AccountTable::setEmail(const std::string& userId, const std::string& email) {
    auto& statement = m_database.statement("UPDATE accounts SET email = ?1 WHERE user_id = ?2");
    statement.bind(1, email).bind(2, userId);
    statement.run();
}

void AccountTable::setPasswordHash(const std::string& userId, const std::string& passwordHash) {
    auto& statement = m_database.statement("UPDATE accounts SET password_hash = ?1 WHERE user_id = ?2");
    statement.bind(1, passwordHash).bind(2, userId);
    statement.run();
}

// The old hash in the WHERE clause makes this a compare-and-set. If the hash changed since it was
// read, no row matches, nothing is written and no failure is raised.
void AccountTable::replacePasswordHash(const std::string& userId, const std::string& oldHash,
                                       const std::string& newHash) {
    auto& statement = m_database.statement(
        "UPDATE accounts SET password_hash = ?1 WHERE user_id = ?2 AND password_hash = ?3");
    statement.bind(1, newHash).bind(2, userId).bind(3, oldHash);
    statement.run();
}

// created_at and used_at both start at now, so an unused session's lifetime counts from its
// creation.
std::string AccountTable::createSession(const std::string& userId, double now) {
    auto token = RandomIdentifier::hex(32);
    auto digest = Digest::of(token);
    auto& statement = m_database.statement(
        "INSERT INTO sessions (token_hash, user_id, created_at, used_at) VALUES (?1, ?2, ?3, ?3)");
    statement.bindBlob(1, digest.data(), digest.size()).bind(2, userId).bind(3, now);
    statement.run();
    return token;
}

std::optional<Account> AccountTable::accountForSession(const std::string& token, double now) {
    auto digest = Digest::of(token);
    auto& statement =
        m_database.statement("SELECT a.user_id, a.username, a.email, a.password_hash, s.used_at "
                             "FROM sessions AS s JOIN accounts AS a ON a.user_id = s.user_id "
                             "WHERE s.token_hash = ?1");
    statement.bindBlob(1, digest.data(), digest.size());
    if (!statement.step())
        return std::nullopt;
    Account account{statement.text(0), statement.text(1), statement.text(2), statement.text(3)};
    double usedAt = statement.real(4);
    // Reset here so the select holds no open read while the session is deleted or its use is
    // written.
    statement.reset();
    // SessionLifetime is 7,776,000 s (90 days). A session last recorded 91 days ago gives
    // 7,862,400 > 7,776,000, so it is deleted and nothing is returned. One at exactly 90 days
    // still passes.
    if (now - usedAt > SessionLifetime) {
        endSession(token);
        return std::nullopt;
    }
    // Use is written down at most once a day, so that reading and saving nothing writes nothing.
    if (now - usedAt >= UseRecordInterval) {
        auto& use = m_database.statement("UPDATE sessions SET used_at = ?1 WHERE token_hash = ?2");
        use.bind(1, now).bindBlob(2, digest.data(), digest.size());
        use.run();
    }
    return account;
}

// Every session of this user is deleted except the one whose digest matches keptToken. If
// keptToken is not one of the user's sessions, all of them end.
void AccountTable::endOtherSessions(const std::string& userId, const std::string& keptToken) {
    auto digest = Digest::of(keptToken);
    auto& statement = m_database.statement("DELETE FROM sessions WHERE user_id = ?1 AND token_hash <> ?2");
    statement.bind(1, userId).bindBlob(2, digest.data(), digest.size());
    statement.run();
}

// An unknown token matches no row and is not a failure.
void AccountTable::endSession(const std::string& token) {
    auto digest = Digest::of(token);
    auto& statement = m_database.statement("DELETE FROM sessions WHERE token_hash = ?1");
    statement.bindBlob(1, digest.data(), digest.size());
    statement.run();
}

} // namespace backend::store
