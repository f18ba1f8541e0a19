#pragma once

#include "foundation/XMLAttributes.h"

#include <string_view>

namespace foundation {

class XMLParser;
class XMLParserError;

// What an XML parser reports while it reads. Every operation is optional. Names, texts and attributes
// view the parser's own buffers: they are valid during the operation only, and a delegate copies what
// it keeps.
class XMLParserDelegate {
public:
    virtual ~XMLParserDelegate() = default;

    virtual void parserDidStartDocument(XMLParser&) {}
    virtual void parserDidEndDocument(XMLParser&) {}
    // Without namespace processing the name is the element's name as written, namespaceURI and
    // qualifiedName are empty, and the attributes are as written.
    virtual void parserDidStartElementNamespaceURIQualifiedNameAttributes(
        XMLParser&, std::string_view /*elementName*/, std::string_view /*namespaceURI*/,
        std::string_view /*qualifiedName*/, const XMLAttributes& /*attributes*/) {}
    virtual void parserDidEndElementNamespaceURIQualifiedName(XMLParser&, std::string_view /*elementName*/,
                                                              std::string_view /*namespaceURI*/,
                                                              std::string_view /*qualifiedName*/) {}
    // Character data, possibly in several pieces for one run of text (an entity or a buffer boundary
    // splits it): a delegate appends the pieces until the element ends. Not the text of CDATA sections.
    virtual void parserFoundCharacters(XMLParser&, std::string_view /*characters*/) {}
    // The whole text of one CDATA section, reported here and never as character data.
    virtual void parserFoundCDATA(XMLParser&, std::string_view /*block*/) {}
    virtual void parserParseErrorOccurred(XMLParser&, const XMLParserError& /*error*/) {}
};

} // namespace foundation
