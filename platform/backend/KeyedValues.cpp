/*
 * Keeps an object's values in a vector sorted by key and finds keys by binary search. A fetched
 * record can instead stay packed, with keys decoded when they are asked for. Values set locally
 * override the packed ones. Any listing, count or copy merges both sources once into the sorted
 * vector. Because of this lazy merging, const methods change mutable state.
 */
#include "backend/KeyedValues.h"

#include "backend/PackedValueReader.h"

#include <algorithm>

namespace backend {

namespace {

bool keyBefore(const KeyedValues::Entry& entry, const std::string& key) {
    return entry.first < key;
}

} // namespace

KeyedValues::KeyedValues() = default;

KeyedValues::KeyedValues(Entries entries) : m_entries(std::move(entries)) {
    auto notAscending = [](const Entry& first, const Entry& second) {
        // The check flags equal neighbours too, so duplicate keys also take the sorting path.
        return !(first.first < second.first);
    };
    // Input that is already strictly ascending is kept as it is, without sorting.
    if (std::adjacent_find(m_entries.begin(), m_entries.end(), notAscending) == m_entries.end())
        return;
    // The stable sort keeps the given order among equal keys, so the merge below keeps the last
    // one. For example, b=1, a=2, b=3 becomes a=2, b=3.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& first, const Entry& second) { return first.first < second.first; });
    Entries unique;
    unique.reserve(m_entries.size());
    for (auto& entry : m_entries) {
        if (!unique.empty() && unique.back().first == entry.first)
            unique.back().second = std::move(entry.second);
        else
            unique.push_back(std::move(entry));
    }
    m_entries = std::move(unique);
}

KeyedValues KeyedValues::unpackedWhenAskedFor(std::vector<std::uint8_t> packed) {
    auto indexed = PackedValues::index(packed);
    // When the bytes cannot be indexed, everything is decoded at once by PackedValueReader
    // instead.
    if (!indexed)
        return PackedValueReader::read(packed);
    KeyedValues values;
    values.m_packed = std::move(indexed);
    return values;
}

KeyedValues::KeyedValues(KeyedValues&& other) noexcept = default;
KeyedValues& KeyedValues::operator=(KeyedValues&& other) noexcept = default;
KeyedValues::~KeyedValues() = default;

KeyedValues::KeyedValues(const KeyedValues& other) {
    // Unpacks the source first, so the copy holds plain entries only and nothing packed.
    other.unpackAll();
    m_entries = other.m_entries;
}

KeyedValues& KeyedValues::operator=(const KeyedValues& other) {
    if (this != &other)
        *this = KeyedValues(other);
    return *this;
}

const Value* KeyedValues::find(const std::string& key) const {
    // Local entries are searched first because they override packed values of the same key.
    auto found = std::lower_bound(m_entries.begin(), m_entries.end(), key, keyBefore);
    if (found != m_entries.end() && found->first == key)
        return &found->second;
    // Once unpacked, m_entries holds every value, so the packed part is no longer consulted.
    return m_packed && !m_unpacked ? m_packed->find(key) : nullptr;
}

std::optional<Value> KeyedValues::copyOf(const std::string& key) const {
    auto found = std::lower_bound(m_entries.begin(), m_entries.end(), key, keyBefore);
    if (found != m_entries.end() && found->first == key)
        return found->second;
    return m_packed && !m_unpacked ? m_packed->copyOf(key) : std::nullopt;
}

void KeyedValues::set(const std::string& key, Value value) {
    auto found = std::lower_bound(m_entries.begin(), m_entries.end(), key, keyBefore);
    // Inserting at the lower bound keeps the vector sorted. Only m_entries changes, so the value
    // overrides a packed one of the same key.
    if (found != m_entries.end() && found->first == key)
        found->second = std::move(value);
    else
        m_entries.emplace(found, key, std::move(value));
}

void KeyedValues::unpackAll() const {
    if (!m_packed || m_unpacked)
        return;
    // Values set here lie over the packed ones of their keys.
    auto entries = m_packed->entries();
    for (auto& entry : m_entries) {
        // The packed entries are searched by binary search, so they must be in key order.
        auto found = std::lower_bound(entries.begin(), entries.end(), entry.first, keyBefore);
        if (found != entries.end() && found->first == entry.first)
            found->second = std::move(entry.second);
        else
            entries.emplace(found, std::move(entry));
    }
    m_entries = std::move(entries);
    // m_packed is kept, so pointers that find() returned into it stay valid.
    m_unpacked = true;
}

bool KeyedValues::empty() const {
    unpackAll();
    return m_entries.empty();
}

std::size_t KeyedValues::size() const {
    unpackAll();
    return m_entries.size();
}

KeyedValues::Entries::const_iterator KeyedValues::begin() const {
    unpackAll();
    return m_entries.begin();
}

KeyedValues::Entries::const_iterator KeyedValues::end() const {
    unpackAll();
    return m_entries.end();
}

} // namespace backend
