#pragma once

#include <cstddef>
#include <string>

namespace foundation {

// Why a parse stopped, and where.
class XMLParserError {
public:
    enum class Code {
        NoDocument,      // no bytes to parse
        Malformed,       // the bytes are not well-formed XML (the description says how)
        Truncated,       // the document ends before its root element closes
        DelegateAborted, // abortParsing() was called from a delegate operation
        TooDeep,         // elements nest deeper than XMLParser::MaximumDepth
    };

    XMLParserError(Code code, std::string description, std::size_t line = 0, std::size_t column = 0)
        : m_code(code), m_description(std::move(description)), m_line(line), m_column(column) {}

    Code code() const { return m_code; }
    const std::string& description() const { return m_description; }
    std::size_t line() const { return m_line; }
    std::size_t column() const { return m_column; }
    // "<description> at line L, column C" when a position is known.
    std::string localizedDescription() const;

private:
    Code m_code;
    std::string m_description;
    std::size_t m_line;
    std::size_t m_column;
};

} // namespace foundation
