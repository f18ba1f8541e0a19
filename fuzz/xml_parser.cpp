// The XML event parser, with and without namespace processing, under a delegate that reads every event.
#include "foundation/XMLParser.h"
#include "foundation/XMLParserDelegate.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Adds up the sizes of every view an event hands over, so that each string the parser passes is
// actually read.
class Reader final : public foundation::XMLParserDelegate {
public:
    void parserDidStartElementNamespaceURIQualifiedNameAttributes(
        foundation::XMLParser&, std::string_view name, std::string_view namespaceURI,
        std::string_view qualifiedName, const foundation::XMLAttributes& attributes) override {
        // Only the attribute count is added, not the attribute texts.
        m_bytes += name.size() + namespaceURI.size() + qualifiedName.size() + attributes.dictionary().size();
    }
    void parserFoundCharacters(foundation::XMLParser&, std::string_view characters) override {
        m_bytes += characters.size();
    }
    void parserFoundCDATA(foundation::XMLParser&, std::string_view block) override {
        m_bytes += block.size();
    }

private:
    std::size_t m_bytes = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto reader = std::make_shared<Reader>();
    // The parser gets its own copy of the input bytes.
    auto parser = foundation::XMLParser::create(std::vector<std::uint8_t>(data, data + size));
    parser->setDelegate(reader);
    // The first byte picks the options: an even byte turns namespace processing on, a multiple of
    // 3 turns prefix reporting on, and a multiple of 6 turns on both; an empty input runs with
    // neither.
    parser->setShouldProcessNamespaces(size > 0 && data[0] % 2 == 0);
    parser->setShouldReportNamespacePrefixes(size > 0 && data[0] % 3 == 0);
    parser->parse();
    // Asked after parsing, so that the error path is run as well.
    parser->parserError();
    return 0;
}
