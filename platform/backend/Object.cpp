/*
 * Holds a record's class name, id, dates and values, and keeps track of which keys have unsaved
 * changes. Each change stamps its key with a version. A save reports the versions it stored, and
 * only matching marks are cleared, so an edit made during the save stays pending. Values from the
 * store are applied around local changes, while a full fetch replaces everything. Saving is handed
 * to SaveOperation.
 */
#include "backend/Object.h"

#include "backend/Client.h"
#include "backend/RandomIdentifier.h"
#include "backend/SaveOperation.h"

#include <array>

namespace backend {

Object::Object(std::string className) : m_className(std::move(className)) {}

std::shared_ptr<Object> Object::create(const std::string& className) {
    // The object and its reference count in one allocation: a find makes thousands of objects.
    struct Made : Object {
        explicit Made(const std::string& name) : Object(name) {}
    };
    return std::make_shared<Made>(className);
}

std::shared_ptr<Object> Object::createWithoutData(const std::string& className, const std::string& objectId) {
    auto object = create(className);
    // The object carries only an id and is marked as having no data until a fetch fills it.
    object->becomeReference(objectId);
    return object;
}

void Object::becomeReference(const std::string& objectId) {
    m_objectId = objectId;
    m_dataAvailable = false;
}

std::optional<Value> Object::objectForKey(const std::string& key) const {
    return m_values.copyOf(key);
}

const Value* Object::valueForKey(const std::string& key) const {
    return m_values.find(key);
}

bool Object::isReservedKey(const std::string& key) const {
    static const std::array<const char*, 3> reserved = {"objectId", "createdAt", "updatedAt"};
    // An empty key counts as reserved, so it can never be set.
    if (key.empty())
        return true;
    for (auto* name : reserved) {
        if (key == name)
            return true;
    }
    return false;
}

bool Object::setObjectForKey(Value value, const std::string& key) {
    // Null values and reserved keys are refused with false and leave the object unchanged.
    if (value.isNull() || isReservedKey(key))
        return false;
    setValue(key, std::move(value));
    return true;
}

void Object::setReservedValue(const std::string& key, Value value) {
    // Skips the reserved-key and null checks that setObjectForKey applies.
    setValue(key, std::move(value));
}

void Object::setValue(const std::string& key, Value value) {
    // The value held already: nothing to send, and nothing for the current user's device to write.
    if (auto* held = m_values.find(key); held && *held == value)
        return;
    m_values.set(key, std::move(value));
    markDirty(key);
}

void Object::restoreUnsaved(const std::string& key, Value value) {
    // Unlike setValue, this marks the key dirty even when the value is unchanged.
    m_values.set(key, std::move(value));
    markDirty(key);
}

void Object::markDirty(const std::string& key) {
    // The newest version replaces any earlier mark for the key.
    m_dirty[key] = nextVersion();
    didChangeLocally();
}

std::optional<std::string> Object::stringForKey(const std::string& key) const {
    auto value = m_values.copyOf(key);
    return value ? value->text() : std::nullopt;
}

std::optional<double> Object::numberForKey(const std::string& key) const {
    auto value = m_values.copyOf(key);
    return value ? value->number() : std::nullopt;
}

std::optional<bool> Object::booleanForKey(const std::string& key) const {
    auto value = m_values.copyOf(key);
    return value ? value->boolean() : std::nullopt;
}

std::optional<std::vector<std::string>> Object::stringListForKey(const std::string& key) const {
    auto value = m_values.copyOf(key);
    return value ? value->texts() : std::nullopt;
}

std::shared_ptr<File> Object::fileForKey(const std::string& key) const {
    // These use find() rather than a copy and return the shared file or object held in the value.
    auto* value = valueForKey(key);
    return value ? value->file() : nullptr;
}

std::shared_ptr<Object> Object::objectReferenceForKey(const std::string& key) const {
    auto* value = valueForKey(key);
    return value ? value->object() : nullptr;
}

std::vector<std::string> Object::allKeys() const {
    std::vector<std::string> keys;
    // Iterating unpacks every packed value.
    for (auto& [key, value] : m_values)
        keys.push_back(key);
    return keys;
}

std::set<std::string> Object::dirtyKeys() const {
    std::set<std::string> keys;
    for (auto& [key, version] : pendingChanges())
        keys.insert(key);
    return keys;
}

bool Object::isDirty() const {
    return !pendingChanges().empty();
}

bool Object::isDirtyForKey(const std::string& key) const {
    return pendingChanges().count(key) != 0;
}

std::map<std::string, Object::DirtyEntry> Object::pendingChanges() const {
    std::map<std::string, DirtyEntry> changes;
    for (auto& [key, version] : m_dirty) {
        // Dirty keys with no held value are left out of the changes.
        if (auto* value = m_values.find(key))
            changes.emplace(key, DirtyEntry{*value, version});
    }
    return changes;
}

void Object::didSave(const std::string& objectId, Date createdAt, Date updatedAt,
                     const std::map<std::string, std::uint64_t>& savedVersions) {
    m_objectId = objectId;
    m_createdAt = createdAt;
    m_updatedAt = updatedAt;
    for (auto& [key, version] : savedVersions) {
        auto found = m_dirty.find(key);
        // If "score" was sent at version 5 and set again at version 6 during the save, the mark
        // stays at 6 and the key remains dirty.
        if (found != m_dirty.end() && found->second == version)
            m_dirty.erase(found);
    }
}

void Object::applyStoredValue(const std::string& key, Value value) {
    // Keys with unsaved local changes keep their local value.
    if (m_dirty.count(key) == 0)
        m_values.set(key, std::move(value));
}

void Object::applyFetched(const std::string& objectId, std::optional<Date> createdAt,
                          std::optional<Date> updatedAt, KeyedValues values) {
    m_objectId = objectId;
    m_createdAt = createdAt;
    m_updatedAt = updatedAt;
    m_values = std::move(values);
    // Every dirty mark is dropped, so unsaved local changes are replaced by the fetched values.
    m_dirty.clear();
    m_dataAvailable = true;
}

const std::string& Object::reservedObjectId() {
    if (!m_objectId.empty())
        return m_objectId;
    // The random 10-character id is made once and reused, so repeated calls before a save agree.
    if (m_reservedObjectId.empty())
        m_reservedObjectId = RandomIdentifier::alphanumeric(10);
    return m_reservedObjectId;
}

void Object::saveInBackground(SaveCompletion completion) {
    // The operation receives a shared pointer to this object.
    SaveOperation::start(sharedAs<Object>(), std::move(completion));
}

} // namespace backend
