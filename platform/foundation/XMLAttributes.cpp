/*
 * Reads expat's null-terminated name/value pointer array in place. Each name is turned into its
 * reported form through XMLName only when a caller asks, and dictionary() builds its map once and
 * caches it in the object.
 */
#include "foundation/XMLAttributes.h"

#include "foundation/XMLName.h"

namespace foundation {

std::size_t XMLAttributes::size() const {
    std::size_t count = 0;
    // A null list counts as no attributes.
    for (const char** attribute = m_raw; attribute && attribute[0]; attribute += 2)
        ++count;
    return count;
}

std::string XMLAttributes::nameAt(std::size_t index) const {
    XMLName name(m_raw[2 * index], m_namespaced, m_separator);
    // Without namespace processing the qualified name is empty, so the name as written is used.
    return name.qualifiedName().empty() ? std::string(name.localName()) : std::string(name.qualifiedName());
}

std::optional<std::string_view> XMLAttributes::valueForName(std::string_view name) const {
    // A linear scan that builds each name; the first match wins.
    for (std::size_t index = 0; m_raw && m_raw[2 * index]; ++index)
        if (nameAt(index) == name)
            return std::string_view(m_raw[2 * index + 1]);
    return std::nullopt;
}

const std::map<std::string, std::string>& XMLAttributes::dictionary() const {
    if (!m_dictionary) {
        m_dictionary.emplace();
        for (std::size_t index = 0; m_raw && m_raw[2 * index]; ++index)
            m_dictionary->insert_or_assign(nameAt(index), m_raw[2 * index + 1]);
    }
    return *m_dictionary;
}

} // namespace foundation
