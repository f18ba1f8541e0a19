#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backend::store {

// The changed keys of one record, encoded as StoredValue describes. A record the store does not hold
// yet is created under the given id.
struct SaveEntry {
    std::string className;
    std::string objectId;
    nlohmann::json changes = nlohmann::json::object();
    // The user's built-in fields, for "_User" records only.
    std::optional<std::string> username;
    std::optional<std::string> email;
    std::optional<std::string> password;
};

// A file that a saved record refers to and the store does not hold yet.
struct FileUpload {
    std::string fileId;
    std::string name;
    std::shared_ptr<const std::vector<std::uint8_t>> data;
};

// Everything one save writes, in one transaction.
struct SaveRequest {
    std::vector<SaveEntry> entries;
    std::vector<FileUpload> files;
};

// The store's dates of a record after a save.
struct SavedRecord {
    std::string objectId;
    double createdAt = 0;
    double updatedAt = 0;
};

} // namespace backend::store
