#pragma once

#include "foundation/Object.h"
#include "foundation/XMLParserDelegate.h"
#include "foundation/XMLParserError.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace foundation {

// An event-driven XML reader over expat. It is created over the whole document's bytes; parse() reads
// them synchronously, telling the delegate about each element and run of text, and stops at the first
// fatal error, which the delegate hears of once. The delegate hears of names, texts and attributes
// through views of expat's buffers, so an event costs no copies; a CDATA section is reported on its
// own, never as character data. No bytes means no events at all: parse() returns false
// and parserError() is NoDocument. External entities are never fetched, whatever the option says (no
// network, no file reads): a reference to one reads as empty. Elements nest at most MaximumDepth deep.
class XMLParser : public Object {
public:
    // Elements nested deeper stop the parse with TooDeep: a delegate that keeps one state per open
    // element would otherwise grow without bound on a hostile document.
    static constexpr std::size_t MaximumDepth = 64;

    static std::shared_ptr<XMLParser> create(std::vector<std::uint8_t> data);
    static std::shared_ptr<XMLParser> create(const std::string& text);

    // Held weakly.
    void setDelegate(const std::shared_ptr<XMLParserDelegate>& delegate) { m_delegate = delegate; }
    std::shared_ptr<XMLParserDelegate> delegate() const { return m_delegate.lock(); }

    bool shouldProcessNamespaces() const { return m_processNamespaces; }
    void setShouldProcessNamespaces(bool value) { m_processNamespaces = value; }
    bool shouldReportNamespacePrefixes() const { return m_reportNamespacePrefixes; }
    void setShouldReportNamespacePrefixes(bool value) { m_reportNamespacePrefixes = value; }
    // Kept for callers that set it; external entities stay unread either way.
    bool shouldResolveExternalEntities() const { return m_resolveExternalEntities; }
    void setShouldResolveExternalEntities(bool value) { m_resolveExternalEntities = value; }

    // True when the whole document was read without a fatal error. A parser parses once; a second
    // call returns the first result without any events.
    bool parse();
    // From a delegate operation: stops the parse, which then fails with DelegateAborted.
    void abortParsing();
    // The error that stopped the last parse, if any.
    const std::optional<XMLParserError>& parserError() const { return m_error; }
    std::size_t lineNumber() const { return m_line; }
    std::size_t columnNumber() const { return m_column; }

    explicit XMLParser(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}

private:
    // expat's callbacks; the user data is the parser.
    static void startElement(void* parser, const char* name, const char** attributes);
    static void endElement(void* parser, const char* name);
    static void characterData(void* parser, const char* text, int length);
    static void startCDATA(void* parser);
    static void endCDATA(void* parser);
    void fail(XMLParserError error);

    std::vector<std::uint8_t> m_data;
    std::weak_ptr<XMLParserDelegate> m_delegate;
    bool m_processNamespaces = false;
    bool m_reportNamespacePrefixes = false;
    bool m_resolveExternalEntities = false;
    bool m_parsed = false;
    bool m_result = false;
    bool m_abortRequested = false;
    bool m_tooDeep = false;
    // Elements open at this point of the parse.
    std::size_t m_depth = 0;
    std::optional<XMLParserError> m_error;
    std::size_t m_line = 0;
    std::size_t m_column = 0;
    std::shared_ptr<XMLParserDelegate> m_activeDelegate; // only while parse() runs
    void* m_expat = nullptr;                             // only while parse() runs
    // The text of the CDATA section being read, if any: reported whole at its end.
    std::optional<std::string> m_cdata;
};

} // namespace foundation
