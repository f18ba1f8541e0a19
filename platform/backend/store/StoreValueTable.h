#pragma once

#include <optional>
#include <string>

namespace backend::store {

class Database;

// Named values the store keeps about itself, shared by every process that opens the file.
class StoreValueTable {
public:
    explicit StoreValueTable(Database& database) : m_database(database) {}

    std::optional<std::string> value(const std::string& name);
    void setValue(const std::string& name, const std::string& value);

private:
    Database& m_database;
};

} // namespace backend::store
