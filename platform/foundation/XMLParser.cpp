/*
 * Runs one document through expat. parse() creates the expat parser, installs static callbacks
 * that receive this object as user data, and feeds the data in chunks followed by a final empty
 * call. It then sends the delegate either the end of the document or one error. Callbacks reach
 * m_activeDelegate, a strong reference held only during the parse. Element depth is counted to
 * stop runaway nesting, and CDATA text is gathered in m_cdata. The result is kept, so parse runs
 * at most once.
 */
#include "foundation/XMLParser.h"

#include "foundation/XMLName.h"

#include <expat.h>

#include <algorithm>

namespace foundation {

namespace {

// Separates namespace URI, local name and prefix in the names expat reports.
constexpr char namespaceSeparator = '\x01';
// Large documents are fed in pieces; character data may then arrive split, which delegates expect.
constexpr std::size_t chunkSize = 1 << 20;

// Never reads the entity: no file, no network. The reference reads as empty.
int XMLCALL ignoreExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {
    // Returning OK without parsing anything lets expat carry on past the reference.
    return XML_STATUS_OK;
}

} // namespace

std::string XMLParserError::localizedDescription() const {
    if (m_line == 0)
        return m_description;
    return m_description + " at line " + std::to_string(m_line) + ", column " + std::to_string(m_column);
}

std::shared_ptr<XMLParser> XMLParser::create(std::vector<std::uint8_t> data) {
    return std::make_shared<XMLParser>(std::move(data));
}

std::shared_ptr<XMLParser> XMLParser::create(const std::string& text) {
    return create(std::vector<std::uint8_t>(text.begin(), text.end()));
}

void XMLParser::startElement(void* userData, const char* name, const char** attributes) {
    auto& parser = *static_cast<XMLParser*>(userData);
    // The element that would make the depth MaximumDepth + 1 stops the parse and is never
    // reported.
    if (++parser.m_depth > MaximumDepth) {
        parser.m_tooDeep = true;
        XML_StopParser(static_cast<XML_Parser>(parser.m_expat), XML_FALSE);
        return;
    }
    if (!parser.m_activeDelegate)
        return;
    XMLName element(name, parser.m_processNamespaces, namespaceSeparator);
    XMLAttributes values(attributes, parser.m_processNamespaces, namespaceSeparator);
    // Names and attributes view expat's buffers and are valid only during this call.
    parser.m_activeDelegate->parserDidStartElementNamespaceURIQualifiedNameAttributes(
        parser, element.localName(), element.namespaceURI(), element.qualifiedName(), values);
}

void XMLParser::endElement(void* userData, const char* name) {
    auto& parser = *static_cast<XMLParser*>(userData);
    --parser.m_depth;
    if (!parser.m_activeDelegate)
        return;
    XMLName element(name, parser.m_processNamespaces, namespaceSeparator);
    parser.m_activeDelegate->parserDidEndElementNamespaceURIQualifiedName(
        parser, element.localName(), element.namespaceURI(), element.qualifiedName());
}

void XMLParser::characterData(void* userData, const char* text, int length) {
    auto& parser = *static_cast<XMLParser*>(userData);
    if (!parser.m_activeDelegate || length <= 0)
        return;
    std::string_view characters(text, static_cast<std::size_t>(length));
    // Inside a CDATA section the pieces are gathered, so the delegate hears the block once, whole,
    // through parserFoundCDATA.
    if (parser.m_cdata)
        parser.m_cdata->append(characters);
    else
        parser.m_activeDelegate->parserFoundCharacters(parser, characters);
}

void XMLParser::startCDATA(void* userData) {
    static_cast<XMLParser*>(userData)->m_cdata.emplace();
}

void XMLParser::endCDATA(void* userData) {
    auto& parser = *static_cast<XMLParser*>(userData);
    std::string block = std::move(parser.m_cdata).value_or(std::string());
    parser.m_cdata.reset();
    if (parser.m_activeDelegate)
        parser.m_activeDelegate->parserFoundCDATA(parser, block);
}

void XMLParser::abortParsing() {
    // Set first so that a call made before parse() also stops it: parse then feeds no data.
    m_abortRequested = true;
    if (m_expat)
        XML_StopParser(static_cast<XML_Parser>(m_expat), XML_FALSE);
}

void XMLParser::fail(XMLParserError error) {
    m_error = std::move(error);
    if (m_activeDelegate)
        m_activeDelegate->parserParseErrorOccurred(*this, *m_error);
}

bool XMLParser::parse() {
    if (m_parsed)
        return m_result;
    m_parsed = true;
    if (m_data.empty()) {
        // An empty document fails without the delegate hearing anything, not even the start of the
        // document.
        m_error = XMLParserError(XMLParserError::Code::NoDocument, "no document");
        return false;
    }
    // Both stay alive while the parse runs, whatever a delegate operation lets go of.
    auto self = weak_from_this().lock();
    m_activeDelegate = m_delegate.lock();

    XML_Parser expat =
        m_processNamespaces ? XML_ParserCreateNS(nullptr, namespaceSeparator) : XML_ParserCreate(nullptr);
    if (!expat) {
        m_activeDelegate.reset();
        m_error = XMLParserError(XMLParserError::Code::Malformed, "out of memory");
        return false;
    }
    m_expat = expat;
    XML_SetUserData(expat, this);
    if (m_processNamespaces && m_reportNamespacePrefixes)
        XML_SetReturnNSTriplet(expat, 1);
    XML_SetElementHandler(expat, &XMLParser::startElement, &XMLParser::endElement);
    XML_SetCharacterDataHandler(expat, &XMLParser::characterData);
    XML_SetCdataSectionHandler(expat, &XMLParser::startCDATA, &XMLParser::endCDATA);
    // Parameter entities are never parsed, and external entity references go to a handler that
    // reads nothing.
    XML_SetParamEntityParsing(expat, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(expat, &ignoreExternalEntity);

    if (m_activeDelegate)
        m_activeDelegate->parserDidStartDocument(*this);

    bool ok = !m_abortRequested;
    bool inBody = true;
    for (std::size_t offset = 0; ok && offset < m_data.size(); offset += chunkSize) {
        std::size_t length = std::min(chunkSize, m_data.size() - offset);
        // Example: 2.5 MiB of data is fed as 1 MiB, 1 MiB and 0.5 MiB. A chunk never exceeds 1
        // MiB, so the int cast fits.
        ok = XML_Parse(expat, reinterpret_cast<const char*>(m_data.data() + offset), static_cast<int>(length),
                       XML_FALSE) == XML_STATUS_OK;
    }
    if (ok) {
        // Everything read so far was well formed: a failure now means the document stopped short.
        inBody = false;
        ok = XML_Parse(expat, nullptr, 0, XML_TRUE) == XML_STATUS_OK;
    }
    // Read before expat is freed, at the point where parsing stopped.
    m_line = XML_GetCurrentLineNumber(expat);
    m_column = XML_GetCurrentColumnNumber(expat);

    if (ok) {
        m_result = true;
        if (m_activeDelegate)
            m_activeDelegate->parserDidEndDocument(*this);
    } else if (m_tooDeep) {
        fail(XMLParserError(XMLParserError::Code::TooDeep,
                            "elements nested deeper than " + std::to_string(MaximumDepth), m_line, m_column));
    } else if (m_abortRequested) {
        fail(XMLParserError(XMLParserError::Code::DelegateAborted, "parsing aborted", m_line, m_column));
    } else {
        XML_Error code = XML_GetErrorCode(expat);
        const XML_LChar* text = XML_ErrorString(code);
        fail(XMLParserError(inBody ? XMLParserError::Code::Malformed : XMLParserError::Code::Truncated,
                            text ? text : "malformed document", m_line, m_column));
    }
    // Cleared before freeing, so abortParsing called after parse never touches the freed parser.
    m_expat = nullptr;
    m_cdata.reset();
    XML_ParserFree(expat);
    m_activeDelegate.reset();
    return m_result;
}

} // namespace foundation
