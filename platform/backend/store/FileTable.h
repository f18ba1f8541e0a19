#pragma once

#include "backend/store/SaveRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backend::store {

class Database;

// Stored files: a name, the data, and the user who stored them. Callers hold the transaction.
class FileTable {
public:
    explicit FileTable(Database& database) : m_database(database) {}

    // A file already stored under the id by the same owner is left as it is; by another, refused.
    void insert(const FileUpload& file, const std::string& owner);
    std::optional<std::vector<std::uint8_t>> data(const std::string& fileId);
    // The row that holds the file, for reading its data a chunk at a time.
    std::optional<std::int64_t> row(const std::string& fileId);

private:
    Database& m_database;
};

} // namespace backend::store
