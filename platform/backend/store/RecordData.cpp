#include "backend/store/RecordData.h"

namespace backend::store {

nlohmann::json RecordData::values() const {
    auto values = nlohmann::json::from_msgpack(packedValues, true, false);
    return values.is_object() ? values : nlohmann::json::object();
}

void RecordData::setValues(const nlohmann::json& values) {
    packedValues = nlohmann::json::to_msgpack(values);
}

} // namespace backend::store
