#pragma once

#include <string>

namespace backend::store {

class Database;

// Failed log-ins per user name, known or not (so that being refused says nothing about whether the
// name exists). After FreeFailures failures in a row, each further failure closes the name for a delay
// that doubles from one second up to a quarter of an hour; a successful log-in clears the count.
//
// An attempt counts as a failure from the moment it is let through, before its password is checked:
// attempts made at once then get no more checks than attempts made one after another. The caller lets
// it through and counts it in one transaction, so that other processes on the store count alike.
class LoginThrottle {
public:
    static constexpr int FreeFailures = 5;
    static constexpr double FirstDelay = 1;
    static constexpr double LongestDelay = 15 * 60;

    explicit LoginThrottle(Database& database) : m_database(database) {}

    // False when the name is closed; otherwise counts the attempt as a failure and returns true.
    bool admit(const std::string& username, double now);
    void recordSuccess(const std::string& username);

private:
    bool isClosed(const std::string& username, double now);
    void countFailure(const std::string& username, double now);

    Database& m_database;
};

} // namespace backend::store
