#include "backend/KeyedValues.h"

#include <algorithm>

namespace backend {

namespace {

bool keyBefore(const KeyedValues::Entry& entry, const std::string& key) {
    return entry.first < key;
}

} // namespace

KeyedValues::KeyedValues(Entries entries) : m_entries(std::move(entries)) {
    auto notAscending = [](const Entry& first, const Entry& second) {
        return !(first.first < second.first);
    };
    if (std::adjacent_find(m_entries.begin(), m_entries.end(), notAscending) == m_entries.end())
        return;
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

const Value* KeyedValues::find(const std::string& key) const {
    auto found = std::lower_bound(m_entries.begin(), m_entries.end(), key, keyBefore);
    return found != m_entries.end() && found->first == key ? &found->second : nullptr;
}

void KeyedValues::set(const std::string& key, Value value) {
    auto found = std::lower_bound(m_entries.begin(), m_entries.end(), key, keyBefore);
    if (found != m_entries.end() && found->first == key)
        found->second = std::move(value);
    else
        m_entries.emplace(found, key, std::move(value));
}

} // namespace backend
