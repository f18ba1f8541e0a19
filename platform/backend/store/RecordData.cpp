#include "backend/store/RecordData.h"

#include "foundation/JsonReader.h"

namespace backend::store {

nlohmann::json RecordData::values() const {
    // The record's map lies at depth 0 and its members at depth 1, as the store counts a value's depth.
    auto read = foundation::JsonReader::parseMessagePack(packedValues);
    return read.value.is_object() ? std::move(read.value) : nlohmann::json::object();
}

void RecordData::setValues(const nlohmann::json& values) {
    packedValues = nlohmann::json::to_msgpack(values);
}

} // namespace backend::store
