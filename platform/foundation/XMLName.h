#pragma once

#include <string>
#include <string_view>

namespace foundation {

// An element or attribute name as expat reports it, split into the parts a delegate hears of. Without
// namespace processing the local name is the name as written and the other parts are empty. With it,
// expat writes "uri<separator>local", "uri<separator>local<separator>prefix" or "local"; the
// qualified name is "prefix:local", or the local name without a prefix. The parts view the expat
// name (and the qualified name, when it is built, this object): they last as long as both.
class XMLName {
public:
    XMLName(const char* expatName, bool namespaced, char separator);
    XMLName(const XMLName&) = delete;
    XMLName& operator=(const XMLName&) = delete;

    std::string_view localName() const { return m_localName; }
    std::string_view namespaceURI() const { return m_namespaceURI; }
    std::string_view qualifiedName() const { return m_qualifiedName; }

private:
    std::string_view m_localName;
    std::string_view m_namespaceURI;
    std::string_view m_qualifiedName;
    std::string m_prefixed; // only with a prefix
};

} // namespace foundation
