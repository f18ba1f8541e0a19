#pragma once

#include "backend/Value.h"
#include "backend/store/RecordData.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace backend {

class Object;

// Turns values into the store's encoding (see store::StoredValue), and records into objects. A reference to
// an object that was never saved is encoded under the id reserved for its first save.
class ValueCoder {
public:
    static nlohmann::json encode(const Value& value);
    // A fresh object filled from a record: a backend::User for "_User" records. Its values stay packed
    // until they are asked for (see KeyedValues).
    static std::shared_ptr<Object> makeObject(store::RecordData record);
    static std::shared_ptr<Object> makeReference(const std::string& className, const std::string& objectId);
};

} // namespace backend
