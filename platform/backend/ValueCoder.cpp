/*
 * Turns values into the store's JSON and records into objects. encode tests each kind in turn:
 * texts, numbers and booleans become plain JSON, while dates, files and object references go
 * through StoredValue's encodings, and lists are encoded item by item. Records and bare references
 * become a User for the user class and an Object for any other class.
 */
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
        // Each item goes back through encode, so a list inside a list stays nested in the JSON
        // array.
        for (auto& item : *list)
            items.push_back(encode(item));
    }
    return items;
}

// Built from only a class name and an id, with createWithoutData, so no values are read. A user
// reference matches the User type that makeObject gives a full user record.
std::shared_ptr<Object> ValueCoder::makeReference(const std::string& className, const std::string& objectId) {
    if (className == User::ClassName)
        return User::createWithoutData(objectId);
    return Object::createWithoutData(className, objectId);
}

std::shared_ptr<Object> ValueCoder::makeObject(store::RecordData record) {
    std::shared_ptr<Object> object;
    if (record.className == User::ClassName)
        object = User::create();
    else
        object = Object::create(record.className);
    // The record's id and times are set directly. Its packed values are handed over without being
    // unpacked, and are moved out of the record taken by value.
    object->applyFetched(record.objectId, Date(record.createdAt), Date(record.updatedAt),
                         KeyedValues::unpackedWhenAskedFor(std::move(record.packedValues)));
    return object;
}

} // namespace backend
