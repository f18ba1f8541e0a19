#pragma once

#include <map>
#include <string>

namespace foundation {

class XMLParser;
class XMLParserError;

// What an XML parser reports while it reads. Every operation is optional.
class XMLParserDelegate {
public:
    virtual ~XMLParserDelegate() = default;

    virtual void parserDidStartDocument(XMLParser&) {}
    virtual void parserDidEndDocument(XMLParser&) {}
    // Without namespace processing the name is the element's name as written, namespaceURI and
    // qualifiedName are empty, and the attributes are as written.
    virtual void parserDidStartElementNamespaceURIQualifiedNameAttributes(
        XMLParser&, const std::string& /*elementName*/, const std::string& /*namespaceURI*/,
        const std::string& /*qualifiedName*/, const std::map<std::string, std::string>& /*attributes*/) {}
    virtual void parserDidEndElementNamespaceURIQualifiedName(XMLParser&, const std::string& /*elementName*/,
                                                              const std::string& /*namespaceURI*/,
                                                              const std::string& /*qualifiedName*/) {}
    // Character data, possibly in several pieces for one run of text (an entity or a buffer boundary
    // splits it): a delegate appends the pieces until the element ends.
    virtual void parserFoundCharacters(XMLParser&, const std::string& /*characters*/) {}
    virtual void parserParseErrorOccurred(XMLParser&, const XMLParserError& /*error*/) {}
};

} // namespace foundation
