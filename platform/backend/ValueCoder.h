#pragma once

#include "backend/Value.h"
#include "backend/store/RecordData.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace backend {

class Object;

// Turns values into the store's encoding (see store::StoredValue) and back. A reference to an object
// that was never saved is encoded under the id reserved for its first save.
class ValueCoder {
public:
    static nlohmann::json encode(const Value& value);
    // Nothing for an encoding this client does not know.
    static std::optional<Value> decode(const nlohmann::json& encoded);
    static std::map<std::string, Value> decodeValues(const nlohmann::json& values);
    // A fresh object filled from a record: a backend::User for "_User" records.
    static std::shared_ptr<Object> makeObject(const store::RecordData& record);
    static std::shared_ptr<Object> makeReference(const std::string& className, const std::string& objectId);
};

} // namespace backend
