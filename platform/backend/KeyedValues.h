#pragma once

#include "backend/Value.h"

#include <string>
#include <utility>
#include <vector>

namespace backend {

// An object's values by key, in one flat list kept sorted by key. A record holds a handful of keys
// and the store hands them out already sorted, so a fetched record becomes one list instead of a
// tree node per key, and a look-up is a short binary search.
class KeyedValues {
public:
    using Entry = std::pair<std::string, Value>;
    using Entries = std::vector<Entry>;

    KeyedValues() = default;
    // Entries in any order; of a key given twice the last value stays.
    explicit KeyedValues(Entries entries);

    // Null when the key is absent; valid until the values change.
    const Value* find(const std::string& key) const;
    void set(const std::string& key, Value value);

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    Entries::const_iterator begin() const { return m_entries.begin(); }
    Entries::const_iterator end() const { return m_entries.end(); }

private:
    Entries m_entries;
};

} // namespace backend
