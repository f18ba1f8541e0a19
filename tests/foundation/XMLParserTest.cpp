/*
 * Tests XMLParser, an event-driven parser that reports document, element, text and CDATA events
 * and errors to a delegate it holds only weakly. Recorder turns each callback into one line of
 * text, so a test can compare the whole event sequence. Parse builds a parser from a string, sets
 * the delegate and the namespace options, and runs parse once. The cases cover text runs split by
 * entities, names with and without namespace processing, and a single error each for truncated,
 * malformed, too deep, empty and aborted input. They also check bounded entity expansion, external
 * entities that are never read, CDATA delivery, and attribute lookup.
 */
#include "foundation/XMLParser.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using foundation::XMLParser;
using foundation::XMLParserError;

namespace {

// Writes every event down as one line, so a test compares the whole sequence.
class Recorder : public foundation::XMLParserDelegate {
public:
    // One line per callback, in arrival order. An error adds the line "error" here, besides its
    // entry in errors.
    std::vector<std::string> events;
    std::vector<XMLParserError> errors;
    // The element name at which the start callback aborts the parse. Most tests leave it empty.
    std::string abortAtElement;

    void parserDidStartDocument(XMLParser&) override { events.push_back("start document"); }
    void parserDidEndDocument(XMLParser&) override { events.push_back("end document"); }
    void parserDidStartElementNamespaceURIQualifiedNameAttributes(
        XMLParser& parser, std::string_view name, std::string_view namespaceURI,
        std::string_view qualifiedName, const foundation::XMLAttributes& attributes) override {
        std::string line = "<" + std::string(name);
        // The braces appear only with namespace information, so a plain parse shows just "<name
        // attrs>".
        if (!namespaceURI.empty() || !qualifiedName.empty())
            line += " {" + std::string(namespaceURI) + "} " + std::string(qualifiedName);
        for (const auto& [key, value] : attributes.dictionary())
            line += " " + key + "=" + value;
        events.push_back(line + ">");
        // Aborting inside the start callback makes parse report DelegateAborted, as the abort test
        // checks.
        if (name == abortAtElement)
            parser.abortParsing();
    }
    void parserDidEndElementNamespaceURIQualifiedName(XMLParser&, std::string_view name, std::string_view,
                                                      std::string_view) override {
        events.push_back("</" + std::string(name) + ">");
    }
    void parserFoundCharacters(XMLParser&, std::string_view text) override {
        // Each text chunk is quoted on its own line, so a split run shows as several lines.
        events.push_back("'" + std::string(text) + "'");
    }
    void parserFoundCDATA(XMLParser&, std::string_view block) override {
        // CDATA goes in brackets, so it cannot be mistaken for character data.
        events.push_back("[" + std::string(block) + "]");
    }
    void parserParseErrorOccurred(XMLParser&, const XMLParserError& error) override {
        errors.push_back(error);
        events.push_back("error");
    }

    // The text of each element, with the split pieces joined, as a catalogue reader would collect it.
    std::string joinedCharacters() const {
        std::string joined;
        // Picks only the quoted character lines and strips their quotes. CDATA and element lines
        // start with other characters and are left out.
        for (const auto& event : events)
            if (event.front() == '\'')
                joined += event.substr(1, event.size() - 2);
        return joined;
    }
};

struct Parse {
    // The Parse owns the recorder, which keeps the weakly held delegate alive for the whole parse.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<XMLParser> parser;
    bool result = false;

    explicit Parse(const std::string& document, bool namespaces = false, bool prefixes = false) {
        parser = XMLParser::create(document);
        parser->setDelegate(recorder);
        parser->setShouldProcessNamespaces(namespaces);
        parser->setShouldReportNamespacePrefixes(prefixes);
        result = parser->parse();
    }
};

} // namespace

TEST(XMLParser, ReportsElementsAndTextWithAnEntitySplittingTheRun) {
    Parse parse(
        "<?xml version=\"1.0\"?>\n"
        "<courses><course kind=\"lecture\"><subject>A &amp; S</subject><code>142</code></course></courses>");
    EXPECT_TRUE(parse.result);
    EXPECT_FALSE(parse.parser->parserError());
    // The entity splits the text into three character events: "A ", "&" and " S". A reader has to
    // join them.
    EXPECT_EQ(parse.recorder->events,
              (std::vector<std::string>{"start document", "<courses>", "<course kind=lecture>", "<subject>",
                                        "'A '", "'&'", "' S'", "</subject>", "<code>", "'142'", "</code>",
                                        "</course>", "</courses>", "end document"}));
}

TEST(XMLParser, NamesWithoutAndWithNamespaceProcessing) {
    const std::string document = "<c:courses xmlns:c=\"urn:courses\"><c:course c:id=\"1\"/></c:courses>";
    {
        Parse parse(document);
        ASSERT_TRUE(parse.result);
        // Without namespace processing, names stay qualified and the xmlns declaration arrives as
        // an ordinary attribute.
        EXPECT_EQ(parse.recorder->events[1], "<c:courses xmlns:c=urn:courses>");
        EXPECT_EQ(parse.recorder->events[2], "<c:course c:id=1>");
    }
    {
        Parse parse(document, true);
        ASSERT_TRUE(parse.result);
        // With processing, the name is local, the URI is in braces, the declaration is gone, and
        // c:id is reported as id.
        EXPECT_EQ(parse.recorder->events[1], "<courses {urn:courses} courses>");
        EXPECT_EQ(parse.recorder->events[2], "<course {urn:courses} course id=1>");
    }
    {
        Parse parse(document, true, true);
        ASSERT_TRUE(parse.result);
        // Reporting prefixes keeps the prefix on both the qualified name and the attribute.
        EXPECT_EQ(parse.recorder->events[2], "<course {urn:courses} c:course c:id=1>");
    }
}

TEST(XMLParser, TruncatedFileStopsWithOneErrorAndReturnsFalse) {
    const std::string whole = "<courses><course><subject>CSE</subject><code>142</code></course></courses>";
    // Cut 30 ends just after the "<" that opens "</subject>" (9 + 8 + 9 + 3 = 29 characters, then
    // one more). Cut 3 leaves "<co", and size - 1 drops only the final ">".
    for (std::size_t cut : {whole.size() - 1, std::size_t(30), std::size_t(3)}) {
        Parse parse(whole.substr(0, cut));
        EXPECT_FALSE(parse.result) << cut;
        ASSERT_EQ(parse.recorder->errors.size(), 1u) << cut;
        EXPECT_EQ(parse.recorder->errors[0].code(), XMLParserError::Code::Truncated) << cut;
        // The error is the last event, and "end document" never follows it.
        EXPECT_EQ(parse.recorder->events.back(), "error");
        EXPECT_EQ(std::count(parse.recorder->events.begin(), parse.recorder->events.end(), "end document"),
                  0);
    }
}

TEST(XMLParser, MalformedDocumentStopsAtTheFirstFatalError) {
    Parse parse("<courses>\n<course></subject><code>1</code></course></courses>");
    EXPECT_FALSE(parse.result);
    ASSERT_EQ(parse.recorder->errors.size(), 1u);
    const auto& error = parse.recorder->errors[0];
    EXPECT_EQ(error.code(), XMLParserError::Code::Malformed);
    EXPECT_EQ(error.line(), 2u);
    EXPECT_NE(error.localizedDescription().find("line 2"), std::string::npos);
    // Nothing after the fault is reported.
    EXPECT_EQ(parse.recorder->events,
              (std::vector<std::string>{"start document", "<courses>", "'\n'", "<course>", "error"}));
}

// A delegate may keep a state per open element: elements nest at most 64 deep, and a document nesting
// deeper stops at its 65th level, however deep it goes.
TEST(XMLParser, ElementsNestedDeeperThanSixtyFourStopTheParse) {
    // Opens depth "<a>" tags, and closes them only when closed is true.
    auto nested = [](std::size_t depth, bool closed) {
        std::string document;
        for (std::size_t i = 0; i < depth; ++i)
            document += "<a>";
        for (std::size_t i = 0; closed && i < depth; ++i)
            document += "</a>";
        return document;
    };
    Parse deepest(nested(64, true));
    EXPECT_TRUE(deepest.result);
    EXPECT_TRUE(deepest.recorder->errors.empty());

    // Both inputs fail with TooDeep, not Truncated, even the unclosed million-deep one. The depth
    // check stops the parse before the end of the input is reached.
    for (auto& document : {nested(65, true), nested(1'000'000, false)}) {
        Parse parse(document);
        EXPECT_FALSE(parse.result);
        ASSERT_EQ(parse.recorder->errors.size(), 1u);
        EXPECT_EQ(parse.recorder->errors[0].code(), XMLParserError::Code::TooDeep);
        EXPECT_EQ(parse.recorder->errors[0].description(), "elements nested deeper than 64");
        // Exactly 64 starts are reported before the 65th level stops the parse.
        EXPECT_EQ(std::count(parse.recorder->events.begin(), parse.recorder->events.end(), "<a>"), 64);
    }
}

TEST(XMLParser, NoBytesMeansNoEventsAndFalse) {
    auto recorder = std::make_shared<Recorder>();
    // An empty byte vector yields not even "start document".
    auto parser = XMLParser::create(std::vector<std::uint8_t>{});
    parser->setDelegate(recorder);
    EXPECT_FALSE(parser->parse());
    EXPECT_TRUE(recorder->events.empty());
    // The error is still recorded on the parser, though no delegate call reported it.
    ASSERT_TRUE(parser->parserError());
    EXPECT_EQ(parser->parserError()->code(), XMLParserError::Code::NoDocument);
}

TEST(XMLParser, ExternalEntitiesAreNeverRead) {
    ScratchFolder folder;
    // The file the external entity points at.
    auto secret = folder.write("secret.txt", "TOP-SECRET");
    const std::string document = "<?xml version=\"1.0\"?>\n"
                                 "<!DOCTYPE courses [<!ENTITY leak SYSTEM \"file://" +
                                 secret.string() + "\">]>\n<courses><subject>&leak;</subject></courses>";
    for (bool resolve : {false, true}) {
        auto recorder = std::make_shared<Recorder>();
        auto parser = XMLParser::create(document);
        parser->setDelegate(recorder);
        parser->setShouldResolveExternalEntities(resolve);
        parser->parse();
        // The parse's result is not checked. The only requirement is that the file's text never
        // reaches the delegate.
        EXPECT_EQ(recorder->joinedCharacters().find("TOP-SECRET"), std::string::npos) << resolve;
    }
}

TEST(XMLParser, InternalEntityExpansionIsBounded) {
    // A "billion laughs" document must fail, not eat the machine's memory.
    std::string document =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE l [<!ENTITY l0 \"lollollollollollollollollollol\">";
    // l0 holds 30 characters, and each later entity holds ten references to the one before it. l9
    // would therefore expand to 10^9 copies of l0, 3×10^10 characters.
    for (int i = 1; i <= 9; ++i)
        document += "<!ENTITY l" + std::to_string(i) + " \"" + [&] {
            std::string refs;
            for (int k = 0; k < 10; ++k)
                refs += "&l" + std::to_string(i - 1) + ";";
            return refs;
        }() + "\">";
    document += "]>\n<l>&l9;</l>";
    Parse parse(document);
    EXPECT_FALSE(parse.result);
    // Exactly one error, so the failure is reported once and parsing stops there.
    EXPECT_EQ(parse.recorder->errors.size(), 1u);
}

TEST(XMLParser, DelegateCanAbortAndIsHeldWeakly) {
    auto recorder = std::make_shared<Recorder>();
    // Aborting at the first course means the second course is never reported, hence a count of 1.
    recorder->abortAtElement = "course";
    auto parser = XMLParser::create(std::string("<courses><course/><course/></courses>"));
    parser->setDelegate(recorder);
    EXPECT_FALSE(parser->parse());
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors[0].code(), XMLParserError::Code::DelegateAborted);
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "<course>"), 1);

    // The parser keeps no strong reference: a delegate that is gone hears nothing, and the parse goes on.
    auto orphan = XMLParser::create(std::string("<a>text</a>"));
    {
        auto shortLived = std::make_shared<Recorder>();
        orphan->setDelegate(shortLived);
    }
    // shortLived was destroyed at the end of the block, so the weak reference now yields null.
    EXPECT_EQ(orphan->delegate(), nullptr);
    // Without a delegate the parse still runs to a successful end.
    EXPECT_TRUE(orphan->parse());
}

TEST(XMLParser, CDATAIsReportedWholeAndNeverAsCharacters) {
    // The block arrives as written: "<b>" is no element, "&amp;" is not expanded, and the newline
    // stays. The empty section still reports "[]".
    Parse parse("<a>x<![CDATA[<b>&amp;\n]]>y<![CDATA[]]></a>");
    ASSERT_TRUE(parse.result);
    EXPECT_EQ(parse.recorder->events,
              (std::vector<std::string>{"start document", "<a>", "'x'", "[<b>&amp;\n]", "'y'", "[]", "</a>",
                                        "end document"}));
    // A CDATA section cut off by the end of the document reports nothing of it.
    Parse cut("<a>x<![CDATA[never");
    EXPECT_FALSE(cut.result);
    EXPECT_EQ(std::count(cut.recorder->events.begin(), cut.recorder->events.end(), "[never]"), 0);
}

TEST(XMLParser, AttributesAreLookedUpByTheNameTheDelegateSees) {
    struct Lookup : foundation::XMLParserDelegate {
        std::vector<std::string> seen;
        void parserDidStartElementNamespaceURIQualifiedNameAttributes(
            XMLParser&, std::string_view name, std::string_view, std::string_view,
            const foundation::XMLAttributes& attributes) override {
            // The root is looked up by "k:id" in both modes, and still finds "7" when namespaces
            // are processed and prefixes reported.
            auto id = attributes.valueForName(name == "root" ? "k:id" : "id");
            seen.push_back(std::string(name) + " " + std::to_string(attributes.size()) + " " +
                           (id ? std::string(*id) : std::string("-")));
        }
    };
    for (bool namespaces : {false, true}) {
        auto lookup = std::make_shared<Lookup>();
        auto parser = XMLParser::create(
            std::string("<root xmlns:k=\"urn:k\" k:id=\"7\"><item id=\"a\" x=\"\"/></root>"));
        parser->setDelegate(lookup);
        parser->setShouldProcessNamespaces(namespaces);
        parser->setShouldReportNamespacePrefixes(namespaces);
        ASSERT_TRUE(parser->parse());
        // With namespace processing the declaration is no attribute.
        EXPECT_EQ(lookup->seen, (std::vector<std::string>{namespaces ? "root 1 7" : "root 2 7", "item 2 a"}))
            << namespaces;
    }
}
