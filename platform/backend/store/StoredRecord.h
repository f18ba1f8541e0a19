#pragma once

#include "backend/store/RecordData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace backend::store {

// A record as its row holds it, with what only the store may know: its row number and its owner.
struct StoredRecord {
    std::int64_t seq = 0;
    std::string objectId;
    std::string className;
    std::string owner;
    double createdAt = 0;
    double updatedAt = 0;
    nlohmann::json values = nlohmann::json::object();

    RecordData data() const { return {className, objectId, createdAt, updatedAt, values}; }
};

} // namespace backend::store
