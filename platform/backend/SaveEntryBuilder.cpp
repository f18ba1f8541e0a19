/*
 * Turns objects into the entries and file uploads of one store save request. It keeps one snapshot
 * per entry, in the same order, so the i-th saved record can be matched to the i-th snapshot.
 * collectFiles walks each changed value to find the files that still need uploading.
 */
#include "backend/SaveEntryBuilder.h"

#include "backend/File.h"
#include "backend/Object.h"
#include "backend/User.h"
#include "backend/ValueCoder.h"

namespace backend {

void SaveEntryBuilder::add(const std::shared_ptr<Object>& object) {
    store::SaveEntry entry;
    entry.className = object->className();
    entry.objectId = object->reservedObjectId();
    Snapshot snapshot{object, {}};
    for (auto& [key, change] : object->pendingChanges()) {
        snapshot.versions.emplace(key, change.version);
        // On the user class, the name, e-mail and password go into their own fields of the entry
        // rather than into the encoded changes.
        bool isUser = object->className() == User::ClassName;
        if (isUser && key == User::UsernameKey)
            entry.username = change.value.text();
        else if (isUser && key == User::EmailKey)
            entry.email = change.value.text();
        else if (isUser && key == User::PasswordKey)
            entry.password = change.value.text();
        else
            entry.changes[key] = ValueCoder::encode(change.value);
        collectFiles(change.value);
    }
    m_request.entries.push_back(std::move(entry));
    m_snapshots.push_back(std::move(snapshot));
}

void SaveEntryBuilder::collectFiles(const Value& value) {
    if (auto* list = value.list()) {
        for (auto& item : *list)
            collectFiles(item);
        return;
    }
    auto file = value.file();
    // Skips a value with no file, a file already stored or holding no data, and any file id
    // already queued by an earlier key or object, so each file is uploaded at most once per
    // request.
    if (!file || file->isStored() || !file->data() || !m_fileIds.insert(file->fileId()).second)
        return;
    m_request.files.push_back({file->fileId(), file->name(), file->data()});
    m_newFiles.push_back(file);
}

} // namespace backend
