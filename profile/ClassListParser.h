#pragma once

#include "foundation/Object.h"
#include "foundation/XMLParserDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ClassList;

// Builds the course catalogue from the events of the XML parser: root "courses", each "course" with
// one "subject" and one "code". Texts are taken exactly as written, nothing trimmed. Courses in a row
// with the same subject form one subject entry. A course without its own subject or code takes the
// previous course's; one that comes before any subject or code was read is skipped.
class ClassListParser : public foundation::Object, public foundation::XMLParserDelegate {
public:
    static std::shared_ptr<ClassListParser> create();

    // Parses the bytes with this reader as the delegate (namespaces, prefixes and external entities
    // off). What was read before a failure stays. Returns why the catalogue is incomplete or missing:
    // the parser's error with its line and column, or a root that is not "courses".
    std::optional<std::string> parseCatalogue(std::vector<std::uint8_t> bytes);

    bool onSubject() const { return m_onSubject; }
    void setOnSubject(bool value) { m_onSubject = value; }
    bool onCode() const { return m_onCode; }
    void setOnCode(bool value) { m_onCode = value; }
    // Absent until a "courses" element starts.
    const std::shared_ptr<ClassList>& classList() const { return m_classList; }
    void setClassList(const std::shared_ptr<ClassList>& classList) { m_classList = classList; }
    // Absent until the first subject (code) element starts.
    const std::optional<std::string>& currSubject() const { return m_currSubject; }
    void setCurrSubject(const std::optional<std::string>& subject) { m_currSubject = subject; }
    const std::optional<std::string>& lastSubject() const { return m_lastSubject; }
    void setLastSubject(const std::optional<std::string>& subject) { m_lastSubject = subject; }
    const std::optional<std::string>& currCode() const { return m_currCode; }
    void setCurrCode(const std::optional<std::string>& code) { m_currCode = code; }

    // Only the element name is used; CDATA, comments and the other events add nothing.
    void parserDidStartElementNamespaceURIQualifiedNameAttributes(
        foundation::XMLParser& parser, std::string_view elementName, std::string_view namespaceURI,
        std::string_view qualifiedName, const foundation::XMLAttributes& attributes) override;
    void parserDidEndElementNamespaceURIQualifiedName(foundation::XMLParser& parser,
                                                      std::string_view elementName,
                                                      std::string_view namespaceURI,
                                                      std::string_view qualifiedName) override;
    void parserFoundCharacters(foundation::XMLParser& parser, std::string_view characters) override;

    ClassListParser() = default;

private:
    bool m_onSubject = false;
    bool m_onCode = false;
    std::shared_ptr<ClassList> m_classList;
    std::optional<std::string> m_currSubject;
    std::optional<std::string> m_lastSubject;
    std::optional<std::string> m_currCode;
};
