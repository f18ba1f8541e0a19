/*
 * Splits an expat name with at most two separator searches. The local name, URI and unprefixed
 * qualified name are views into expat's string; only the "prefix:local" form is built, into
 * m_prefixed.
 */
#include "foundation/XMLName.h"

namespace foundation {

XMLName::XMLName(const char* expatName, bool namespaced, char separator) {
    std::string_view name(expatName);
    if (!namespaced) {
        m_localName = name;
        return;
    }
    auto first = name.find(separator);
    if (first == std::string_view::npos) {
        m_localName = name;
        m_qualifiedName = name;
        return;
    }
    m_namespaceURI = name.substr(0, first);
    auto second = name.find(separator, first + 1);
    // Example with "|" as separator: in "urn:x|item|p", first is 5 and second is 10, so the local
    // name is the 4 characters "item".
    m_localName = name.substr(first + 1,
                              second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    if (second == std::string_view::npos) {
        m_qualifiedName = m_localName;
        return;
    }
    // name.size() - second is the prefix length plus one for the colon, so "p:item" needs exactly
    // 6 bytes.
    m_prefixed.reserve(name.size() - second + m_localName.size());
    m_prefixed.append(name.substr(second + 1)).append(":").append(m_localName);
    m_qualifiedName = m_prefixed;
}

} // namespace foundation
