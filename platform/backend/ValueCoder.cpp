#include "backend/ValueCoder.h"

#include "backend/File.h"
#include "backend/Object.h"
#include "backend/User.h"
#include "backend/store/StoredValue.h"

namespace backend {

using nlohmann::json;
using store::StoredValue;

json ValueCoder::encode(const Value& value) {
    if (auto text = value.text())
        return *text;
    if (auto number = value.number())
        return *number;
    if (auto flag = value.boolean())
        return *flag;
    if (auto date = value.date())
        return StoredValue::date(date->timeIntervalSince1970());
    if (auto file = value.file())
        return StoredValue::file(file->fileId(), file->name());
    if (auto object = value.object())
        return StoredValue::pointer(object->className(), object->reservedObjectId());
    json items = json::array();
    if (auto* list = value.list()) {
        for (auto& item : *list)
            items.push_back(encode(item));
    }
    return items;
}

std::optional<Value> ValueCoder::decode(const json& encoded) {
    if (encoded.is_string())
        return Value(encoded.get<std::string>());
    if (encoded.is_boolean())
        return Value(encoded.get<bool>());
    if (encoded.is_number())
        return Value(encoded.get<double>());
    if (encoded.is_array()) {
        Value::List items;
        for (auto& item : encoded) {
            auto decoded = decode(item);
            if (!decoded)
                return std::nullopt;
            items.push_back(std::move(*decoded));
        }
        return Value(std::move(items));
    }
    if (!StoredValue::isScalar(encoded))
        return std::nullopt;
    auto type = encoded[StoredValue::TypeKey].get<std::string>();
    if (type == "File")
        return Value(
            File::createStored(encoded["id"].get<std::string>(), encoded["name"].get<std::string>()));
    if (type == "Pointer")
        return Value(
            makeReference(encoded["className"].get<std::string>(), encoded["objectId"].get<std::string>()));
    return Value(Date(encoded["seconds"].get<double>()));
}

std::map<std::string, Value> ValueCoder::decodeValues(const json& values) {
    std::map<std::string, Value> decoded;
    if (!values.is_object())
        return decoded;
    for (auto& [key, encoded] : values.items()) {
        if (auto value = decode(encoded))
            decoded.insert_or_assign(key, std::move(*value));
    }
    return decoded;
}

std::shared_ptr<Object> ValueCoder::makeReference(const std::string& className, const std::string& objectId) {
    if (className == User::ClassName)
        return User::createWithoutData(objectId);
    return Object::createWithoutData(className, objectId);
}

std::shared_ptr<Object> ValueCoder::makeObject(const store::RecordData& record) {
    std::shared_ptr<Object> object;
    if (record.className == User::ClassName)
        object = User::create();
    else
        object = Object::create(record.className);
    object->applyFetched(record.objectId, Date(record.createdAt), Date(record.updatedAt),
                         decodeValues(record.values));
    return object;
}

} // namespace backend
