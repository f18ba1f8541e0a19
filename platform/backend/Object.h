#pragma once

#include "backend/Date.h"
#include "backend/Error.h"
#include "backend/KeyedValues.h"
#include "backend/Value.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace backend {

class File;

// A record of the backend: a class name, an id and the store's dates once saved, keyed values, and the
// keys set since the last successful save ("dirty" keys).
//
// Objects belong to the main thread. A save sends every dirty key of this object and of every object it
// refers to, in one store transaction; a failed save leaves the keys dirty, and a key set again while a
// save is in flight stays dirty after that save. Requests go through Client::shared().
class Object : public foundation::Object {
public:
    using SaveCompletion = std::function<void(bool succeeded, std::optional<Error> error)>;

    static std::shared_ptr<Object> create(const std::string& className);
    // An object known only by class and id, as a reference inside a fetched record arrives.
    static std::shared_ptr<Object> createWithoutData(const std::string& className,
                                                     const std::string& objectId);

    const std::string& className() const { return m_className; }
    // Empty until the first successful save.
    const std::string& objectId() const { return m_objectId; }
    std::optional<Date> createdAt() const { return m_createdAt; }
    std::optional<Date> updatedAt() const { return m_updatedAt; }

    // Nothing when the key is absent. A fetched record's keys are decoded when they are first asked
    // for: a copy (this and the typed reads below) decodes the key for itself and keeps nothing.
    std::optional<Value> objectForKey(const std::string& key) const;
    // The value without a copy: null when the key is absent; valid until a key is set or the values
    // are first listed (allKeys(), values()). A fetched key is decoded once and kept with the object
    // (files and references, too, stay the same objects).
    const Value* valueForKey(const std::string& key) const;
    // Returns false, and changes nothing, for a null file or object reference or a key the backend keeps
    // for itself ("objectId", "createdAt", "updatedAt", and on users "username", "password", "email",
    // which have their own setters). A value equal to the one the key holds (Value's equality: as the
    // store keeps it) changes nothing either: the key stays saved or unsaved as it was.
    bool setObjectForKey(Value value, const std::string& key);

    // Typed reads: nothing when the key is absent or holds another kind of value.
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<double> numberForKey(const std::string& key) const;
    std::optional<bool> booleanForKey(const std::string& key) const;
    std::optional<std::vector<std::string>> stringListForKey(const std::string& key) const;
    std::shared_ptr<File> fileForKey(const std::string& key) const;
    std::shared_ptr<Object> objectReferenceForKey(const std::string& key) const;

    std::vector<std::string> allKeys() const;
    std::set<std::string> dirtyKeys() const;
    bool isDirty() const;
    bool isDirtyForKey(const std::string& key) const;
    // False for a reference whose values were never fetched.
    bool isDataAvailable() const { return m_dataAvailable; }

    // The completion, when given, runs later on the main run loop, never inside this call.
    void saveInBackground(SaveCompletion completion = {});

    // --- Used by the client when it builds and settles saves and fetches. ---
    struct DirtyEntry {
        Value value;
        std::uint64_t version;
    };
    virtual std::map<std::string, DirtyEntry> pendingChanges() const;
    // Marks the keys as saved unless they were set again since the snapshot was taken.
    virtual void didSave(const std::string& objectId, Date createdAt, Date updatedAt,
                         const std::map<std::string, std::uint64_t>& savedVersions);
    // Sets a key to what the store holds for it, unless it was set again since (then the newer value
    // stays, to be saved).
    void applyStoredValue(const std::string& key, Value value);
    // Fills the object with what the store holds, leaving it clean.
    void applyFetched(const std::string& objectId, std::optional<Date> createdAt,
                      std::optional<Date> updatedAt, KeyedValues values);
    // The id a new object is created under; chosen by the client at its first save attempt so that two
    // saves in flight never create the object twice.
    const std::string& reservedObjectId();
    const KeyedValues& values() const { return m_values; }
    // Marks a key as unsaved again, as the device remembered it from an earlier run.
    void restoreUnsaved(const std::string& key, Value value);

protected:
    explicit Object(std::string className);
    virtual bool isReservedKey(const std::string& key) const;
    void markDirty(const std::string& key);
    // Called after a key was set locally.
    virtual void didChangeLocally() {}
    // Turns a fresh object into a reference to a stored record whose values were not fetched.
    void becomeReference(const std::string& objectId);
    // Sets a key that setObjectForKey() refuses, for subclasses' own setters.
    void setReservedValue(const std::string& key, Value value);
    std::uint64_t nextVersion() { return ++m_version; }

private:
    void setValue(const std::string& key, Value value);

    std::string m_className;
    std::string m_objectId;
    std::string m_reservedObjectId;
    std::optional<Date> m_createdAt;
    std::optional<Date> m_updatedAt;
    KeyedValues m_values;
    std::map<std::string, std::uint64_t> m_dirty; // key → version of its latest unsaved set
    std::uint64_t m_version = 0;
    bool m_dataAvailable = true;
};

} // namespace backend
