#pragma once

#include <string>

namespace backend::store {

class Database;

// Failed log-ins per user name, known or not (so that being refused says nothing about whether the
// name exists). After FreeFailures failures in a row, each further failure closes the name for a delay
// that doubles from one second up to a quarter of an hour; a successful log-in clears the count.
class LoginThrottle {
public:
    static constexpr int FreeFailures = 5;
    static constexpr double FirstDelay = 1;
    static constexpr double LongestDelay = 15 * 60;

    explicit LoginThrottle(Database& database) : m_database(database) {}

    bool isClosed(const std::string& username, double now);
    void recordFailure(const std::string& username, double now);
    void recordSuccess(const std::string& username);

private:
    Database& m_database;
};

} // namespace backend::store
