#pragma once

#include "backend/PackedValues.h"
#include "backend/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace backend {

// An object's values by key, in one flat list kept sorted by key. A record holds a handful of keys
// and the store hands them out already sorted, so a fetched record becomes one list instead of a
// tree node per key, and a look-up is a short binary search.
//
// A fetched record's values may instead stay packed as the store sent them, each key decoded when it
// is looked up (see PackedValues); values set since then lie over them. Listing the values, or asking
// for their number, unpacks the rest at once.
class KeyedValues {
public:
    using Entry = std::pair<std::string, Value>;
    using Entries = std::vector<Entry>;

    KeyedValues();
    // Entries in any order; of a key given twice the last value stays.
    explicit KeyedValues(Entries entries);
    // A record's packed values (see PackedValueReader), left packed when they are whole and in the
    // store's order; damaged bytes give no values.
    static KeyedValues unpackedWhenAskedFor(std::vector<std::uint8_t> packed);
    KeyedValues(KeyedValues&& other) noexcept;
    KeyedValues& operator=(KeyedValues&& other) noexcept;
    KeyedValues(const KeyedValues& other);
    KeyedValues& operator=(const KeyedValues& other);
    ~KeyedValues();

    // Null when the key is absent; valid until the values change or are first listed (listing moves
    // the values set here; a packed value found stays where it is).
    const Value* find(const std::string& key) const;
    // A copy of the key's value; a packed key is decoded for the copy alone and not kept.
    std::optional<Value> copyOf(const std::string& key) const;
    void set(const std::string& key, Value value);

    bool empty() const;
    std::size_t size() const;
    Entries::const_iterator begin() const;
    Entries::const_iterator end() const;

private:
    void unpackAll() const;

    // Values set here, and every value once the packed ones are unpacked; sorted by key.
    mutable Entries m_entries;
    // Packed values for the keys that m_entries does not hold, until they are unpacked; kept after
    // that, so that values found in them before stay valid.
    mutable std::optional<PackedValues> m_packed;
    mutable bool m_unpacked = false;
};

} // namespace backend
