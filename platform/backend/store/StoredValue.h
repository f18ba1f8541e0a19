#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace backend::store {

// How values travel to and live in the store, as JSON:
//   text → string, number → number, boolean → boolean, list → array of values,
//   file → {"__type": "File", "id": ..., "name": ...},
//   reference → {"__type": "Pointer", "className": ..., "objectId": ...},
//   date → {"__type": "Date", "seconds": ...}.
// A term is the text under which a scalar value is indexed, so that equality and "list contains" are
// one index look-up.
class StoredValue {
public:
    static constexpr const char* TypeKey = "__type";

    static nlohmann::json file(const std::string& fileId, const std::string& name);
    static nlohmann::json pointer(const std::string& className, const std::string& objectId);
    static nlohmann::json date(double seconds);

    static bool isValid(const nlohmann::json& value);
    static bool isScalar(const nlohmann::json& value);
    // Nothing for a list or an invalid value.
    static std::optional<std::string> term(const nlohmann::json& scalar);
    static std::optional<std::string> fileId(const nlohmann::json& value);
};

} // namespace backend::store
