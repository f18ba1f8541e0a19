/*
 * Stores the class titles as one JSON array under a fixed key in the given defaults. Each change
 * reads the stored value, edits a copy and writes the whole list back. Nothing reaches the file
 * until synchronize is called.
 */
#include "model/LocalClassList.h"

#include "foundation/Text.h"
#include "foundation/UserDefaults.h"

#include <algorithm>

LocalClassList::LocalClassList() : LocalClassList(foundation::UserDefaults::standard()) {}

LocalClassList::LocalClassList(foundation::UserDefaults& defaults) : m_defaults(defaults) {}

std::optional<std::vector<std::string>> LocalClassList::read() const {
    auto value = m_defaults.objectForKey(key);
    // Any stored value that is not an array, such as a number, reads as absent.
    if (!value.is_array())
        return std::nullopt;
    std::vector<std::string> titles;
    for (const auto& entry : value) {
        if (entry.is_string())
            titles.push_back(entry.get<std::string>());
    }
    return titles;
}

std::vector<std::string> LocalClassList::titles() const {
    return read().value_or(std::vector<std::string>{});
}

void LocalClassList::write(const std::vector<std::string>& titles) {
    m_defaults.setObject(key, nlohmann::json(titles));
}

void LocalClassList::remove() {
    m_defaults.removeObject(key);
}

bool LocalClassList::synchronize() {
    return m_defaults.synchronize();
}

std::optional<std::vector<std::string>> LocalClassList::add(const std::string& title) {
    auto titles = read();
    if (!titles) {
        std::vector<std::string> single{title};
        write(single);
        return single;
    }
    // The duplicate check is exact and case-sensitive, so "Math" and "math" are both kept even
    // though sorting ignores case.
    if (std::find(titles->begin(), titles->end(), title) != titles->end())
        return std::nullopt;
    titles->push_back(title);
    // Stable sort, so titles equal apart from case keep their order, and a new one lands after its
    // equals.
    std::stable_sort(titles->begin(), titles->end(), [](const std::string& a, const std::string& b) {
        return foundation::Text::localizedCaseInsensitiveCompare(a, b) < 0;
    });
    write(*titles);
    return titles;
}

std::vector<std::string> LocalClassList::removeAtIndexes(const std::set<std::size_t>& indexes) {
    // Non-text entries are already gone here, so positions count only texts, and the write drops
    // the others for good.
    auto titles = this->titles();
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Positions past the end are ignored; an absent list is written back as an empty, present
        // one.
        if (!indexes.contains(i))
            kept.push_back(titles[i]);
    }
    write(kept);
    return kept;
}
