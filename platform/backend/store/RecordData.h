#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace backend::store {

// A record as the store hands it out. Its values travel as the store keeps them, one MessagePack map
// encoded as StoredValue describes, so a find hands over bytes and the client reads them only once.
struct RecordData {
    std::string className;
    std::string objectId;
    double createdAt = 0;
    double updatedAt = 0;
    std::vector<std::uint8_t> packedValues;

    // The values as a JSON object (empty when the bytes are damaged or nest deeper than the store
    // keeps values).
    nlohmann::json values() const;
    void setValues(const nlohmann::json& values);
};

} // namespace backend::store
