#pragma once

#include <string>

namespace backend::store {

class Database;

// The application identifiers and client keys the store answers; keys are kept only as digests.
class ApplicationTable {
public:
    explicit ApplicationTable(Database& database) : m_database(database) {}

    void registerApplication(const std::string& applicationId, const std::string& clientKey);
    bool isRegistered(const std::string& applicationId, const std::string& clientKey);

private:
    Database& m_database;
};

} // namespace backend::store
