#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace backend::store {

// A record as the store hands it out: its values are encoded as StoredValue describes.
struct RecordData {
    std::string className;
    std::string objectId;
    double createdAt = 0;
    double updatedAt = 0;
    nlohmann::json values = nlohmann::json::object();
};

} // namespace backend::store
