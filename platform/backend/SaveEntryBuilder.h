#pragma once

#include "backend/store/SaveRequest.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace backend {

class File;
class Object;
class Value;

// Snapshots objects for a save: the changed keys, encoded, with the version of each key at the moment
// of the snapshot (so a key set again while the save is in flight stays dirty), and the new files they
// refer to.
class SaveEntryBuilder {
public:
    struct Snapshot {
        std::shared_ptr<Object> object;
        std::map<std::string, std::uint64_t> versions;
    };

    // Adds one object's changes; a new object is created under its reserved id.
    void add(const std::shared_ptr<Object>& object);

    const std::vector<Snapshot>& snapshots() const { return m_snapshots; }
    const std::vector<std::shared_ptr<File>>& newFiles() const { return m_newFiles; }
    store::SaveRequest& request() { return m_request; }

private:
    void collectFiles(const Value& value);

    store::SaveRequest m_request;
    std::vector<Snapshot> m_snapshots;
    std::vector<std::shared_ptr<File>> m_newFiles;
    std::set<std::string> m_fileIds;
};

} // namespace backend
