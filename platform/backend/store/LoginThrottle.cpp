/*
 * Keeps one login_failures row per name, with its failure count, the time it stays closed until
 * and its last failure, all in seconds like now. admit first asks isClosed, then counts the
 * attempt through countFailure; recordSuccess deletes the row, so only a success resets the count.
 */
#include "backend/store/LoginThrottle.h"

#include "backend/store/Database.h"

#include <algorithm>
#include <cmath>

namespace backend::store {

namespace {

// Counts of names nobody has tried for a day are dropped, so that guessed names do not pile up.
constexpr double ForgetAfter = 24 * 60 * 60;

} // namespace

bool LoginThrottle::admit(const std::string& username, double now) {
    if (isClosed(username, now))
        return false;
    countFailure(username, now);
    return true;
}

bool LoginThrottle::isClosed(const std::string& username, double now) {
    auto& statement = m_database.statement("SELECT closed_until FROM login_failures WHERE username = ?1");
    statement.bind(1, username);
    if (!statement.step())
        return false;
    // A row whose closed_until is 0 never closes the name.
    bool closed = now < statement.real(0);
    statement.reset();
    return closed;
}

void LoginThrottle::countFailure(const std::string& username, double now) {
    // Rows idle for a day and no longer closed are dropped, but never the current name's row,
    // whose count is read next.
    auto& forget = m_database.statement(
        "DELETE FROM login_failures WHERE last_failure < ?1 AND closed_until < ?2 AND username <> ?3");
    forget.bind(1, now - ForgetAfter).bind(2, now).bind(3, username);
    forget.run();

    int failures = 1;
    auto& read = m_database.statement("SELECT failures FROM login_failures WHERE username = ?1");
    read.bind(1, username);
    if (read.step())
        failures = static_cast<int>(std::min<std::int64_t>(read.integer(0), 1'000'000)) + 1;
    read.reset();
    double closedUntil = 0;
    if (failures >= FreeFailures) {
        // The fifth counted attempt already closes the name: 5 gives 1 s, 6 gives 2 s, and 15
        // gives 1024 s, capped at 900. The exponent cap of 30 keeps exp2 finite.
        double delay = std::min(LongestDelay, FirstDelay * std::exp2(std::min(failures - FreeFailures, 30)));
        closedUntil = now + delay;
    }
    auto& write =
        m_database.statement("INSERT OR REPLACE INTO login_failures "
                             "(username, failures, closed_until, last_failure) VALUES (?1, ?2, ?3, ?4)");
    // Below the threshold closed_until is written as 0, which also clears an earlier closing.
    write.bind(1, username).bind(2, static_cast<std::int64_t>(failures)).bind(3, closedUntil).bind(4, now);
    write.run();
}

void LoginThrottle::recordSuccess(const std::string& username) {
    auto& statement = m_database.statement("DELETE FROM login_failures WHERE username = ?1");
    statement.bind(1, username);
    statement.run();
}

} // namespace backend::store
