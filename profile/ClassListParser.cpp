#include "profile/ClassListParser.h"

#include "foundation/XMLParser.h"
#include "profile/ClassList.h"

std::shared_ptr<ClassListParser> ClassListParser::create() {
    return std::make_shared<ClassListParser>();
}

std::optional<std::string> ClassListParser::parseCatalogue(std::vector<std::uint8_t> bytes) {
    auto parser = foundation::XMLParser::create(std::move(bytes));
    parser->setDelegate(sharedAs<ClassListParser>());
    parser->setShouldProcessNamespaces(false);
    parser->setShouldReportNamespacePrefixes(false);
    parser->setShouldResolveExternalEntities(false);
    parser->parse();
    if (const auto& error = parser->parserError())
        return error->localizedDescription();
    if (!m_classList)
        return std::string("the root element is not \"courses\"");
    return std::nullopt;
}

void ClassListParser::parserDidStartElementNamespaceURIQualifiedNameAttributes(
    foundation::XMLParser&, std::string_view elementName, std::string_view, std::string_view,
    const foundation::XMLAttributes&) {
    if (elementName == "courses") {
        m_classList = ClassList::create();
        m_onSubject = false;
        m_onCode = false;
    } else if (elementName == "subject") {
        m_currSubject.emplace();
        m_onSubject = true;
        m_onCode = false;
    } else if (elementName == "code") {
        m_currCode.emplace();
        m_onSubject = false;
        m_onCode = true;
    } else if (elementName == "course") {
        m_onSubject = false;
        m_onCode = false;
    }
}

void ClassListParser::parserFoundCharacters(foundation::XMLParser&, std::string_view characters) {
    // The parser may split one run (around an entity, at a buffer boundary): the pieces are joined.
    if (m_onSubject && m_currSubject)
        m_currSubject->append(characters);
    else if (m_onCode && m_currCode)
        m_currCode->append(characters);
}

void ClassListParser::parserDidEndElementNamespaceURIQualifiedName(foundation::XMLParser&,
                                                                   std::string_view elementName,
                                                                   std::string_view, std::string_view) {
    if (elementName == "subject") {
        m_onSubject = false;
        if (m_currSubject && m_currSubject != m_lastSubject) {
            // Without a catalogue the subject is not listed, but it still ends the run: a later
            // catalogue does not list it again when its first course has the same subject.
            if (m_classList)
                m_classList->appendSubject(*m_currSubject);
            m_lastSubject = m_currSubject;
        }
    } else if (elementName == "code") {
        m_onCode = false;
    } else if (elementName == "course") {
        // A course before any subject or code has nothing to list under: it is skipped.
        if (m_classList && m_currSubject && m_currCode)
            m_classList->appendCourse(*m_currSubject, *m_currCode);
    }
}
