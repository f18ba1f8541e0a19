#include "profile/ClassListParser.h"
#include "profile/ClassList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What a reader built, in a form a test writes down whole.
struct Catalogue {
    std::vector<std::string> subjects;
    std::map<std::string, std::vector<std::string>> codes;
    std::map<std::string, std::int64_t> counts;
    std::vector<std::string> classes;
    std::int64_t total = 0;
    bool operator==(const Catalogue&) const = default;
};

void PrintTo(const Catalogue& catalogue, std::ostream* out) {
    *out << "subjects {";
    for (const auto& subject : catalogue.subjects)
        *out << " '" << subject << "'";
    *out << " } codes {";
    for (const auto& [subject, codes] : catalogue.codes) {
        *out << " '" << subject << "':";
        for (const auto& code : codes)
            *out << " '" << code << "'";
        *out << " (" << (catalogue.counts.count(subject) ? catalogue.counts.at(subject) : -1) << ")";
    }
    *out << " } classes {";
    for (const auto& entry : catalogue.classes)
        *out << " '" << entry << "'";
    *out << " } total " << catalogue.total;
}

struct Read {
    std::optional<Catalogue> catalogue; // none when no catalogue was created
    std::optional<std::string> problem;
};

Read read(const std::string& document) {
    auto reader = ClassListParser::create();
    Read result;
    result.problem = reader->parseCatalogue(std::vector<std::uint8_t>(document.begin(), document.end()));
    if (auto list = reader->classList()) {
        Catalogue catalogue;
        catalogue.subjects = list->subjectArr();
        catalogue.codes.insert(list->subjectCodeMap().begin(), list->subjectCodeMap().end());
        catalogue.counts.insert(list->subjectCountMap().begin(), list->subjectCountMap().end());
        catalogue.classes = list->classArr();
        catalogue.total = list->totalNumClasses();
        result.catalogue = catalogue;
    }
    return result;
}

std::string course(const std::string& subject, const std::string& code) {
    return "<course><subject>" + subject + "</subject><code>" + code + "</code></course>";
}

struct ReaderCase {
    const char* name;
    std::string document;
    Catalogue expected;
};

void PrintTo(const ReaderCase& readerCase, std::ostream* out) {
    *out << readerCase.name;
}

class ClassListParserReads : public testing::TestWithParam<ReaderCase> {};

TEST_P(ClassListParserReads, TheCatalogueAsWritten) {
    auto result = read(GetParam().document);
    EXPECT_EQ(result.problem, std::nullopt);
    ASSERT_TRUE(result.catalogue);
    EXPECT_EQ(*result.catalogue, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ClassListParserReads,
    testing::Values(
        ReaderCase{"AAB",
                   "<courses>\n  " + course("A", "101") + "\n  " + course("A", "102") + "\n  " +
                       course("B", "7") + "\n</courses>\n",
                   {{"A", "B"},
                    {{"A", {"101", "102"}}, {"B", {"7"}}},
                    {{"A", 2}, {"B", 1}},
                    {"A101", "A102", "B7"},
                    3}},
        // A subject that comes back after another one is a second entry over the same codes.
        ReaderCase{"ABA",
                   "<courses>" + course("A", "1") + course("B", "2") + course("A", "3") + "</courses>",
                   {{"A", "B", "A"},
                    {{"A", {"1", "3"}}, {"B", {"2"}}},
                    {{"A", 2}, {"B", 1}},
                    {"A1", "B2", "A3"},
                    3}},
        // Nothing is trimmed: white space inside the elements belongs to the texts; between them it is
        // dropped.
        ReaderCase{"WhiteSpace",
                   "<courses>\n\t<course>\n\t\t<subject> CS</subject>\n\t\t<code>1\n25 "
                   "</code>\n\t</course>\n</courses>",
                   {{" CS"}, {{" CS", {"1\n25 "}}}, {{" CS", 1}}, {" CS1\n25 "}, 1}},
        // An entity splits the run into pieces, which are joined again; case makes two subjects.
        ReaderCase{"EntityAndCase",
                   "<courses>" + course("A&amp;S", "1") + course("a&amp;s", "2") + "</courses>",
                   {{"A&S", "a&s"},
                    {{"A&S", {"1"}}, {"a&s", {"2"}}},
                    {{"A&S", 1}, {"a&s", 1}},
                    {"A&S1", "a&s2"},
                    2}},
        // CDATA, comments and processing instructions add nothing, attributes are ignored, and other
        // elements change nothing though their text counts inside a subject or code.
        ReaderCase{
            "OtherContent",
            "<courses version=\"2\"><course id=\"x\"><note>old</note><subject kind=\"dept\">M<![CDATA[X]]>A"
            "<!-- c --><?pi x?><b>T</b>H</subject><code>2<![CDATA[9]]>41</code></course></courses>",
            {{"MATH"}, {{"MATH", {"241"}}}, {{"MATH", 1}}, {"MATH241"}, 1}},
        // Names are compared exactly, without namespaces: prefixed and capitalised elements are others.
        ReaderCase{"PrefixedNames",
                   "<courses xmlns:k=\"urn:k\">" + course("A", "1") +
                       "<k:course><k:subject>B</k:subject><Code>9</Code></k:course></courses>",
                   {{"A"}, {{"A", {"1"}}}, {{"A", 1}}, {"A1"}, 1}},
        // A course without its own subject or code takes the previous course's.
        ReaderCase{
            "CarriedOver",
            "<courses>" + course("A", "1") +
                "<course><code>2</code></course><course><subject>B</subject></course>"
                "</courses>",
            {{"A", "B"}, {{"A", {"1", "2"}}, {"B", {"2"}}}, {{"A", 2}, {"B", 1}}, {"A1", "A2", "B2"}, 3}},
        // A course before any subject or code was read has nothing to be listed under: it is skipped.
        ReaderCase{"FirstCourseWithoutCode",
                   "<courses><course><subject>A</subject></course>" + course("A", "1") + "</courses>",
                   {{"A"}, {{"A", {"1"}}}, {{"A", 1}}, {"A1"}, 1}},
        ReaderCase{"FirstCourseEmpty",
                   "<courses><course/>" + course("B", "5") + "</courses>",
                   {{"B"}, {{"B", {"5"}}}, {{"B", 1}}, {"B5"}, 1}},
        // A second root-named element starts over; the last subject read still ends the run.
        ReaderCase{"SecondCourses",
                   "<courses>" + course("A", "1") + "<courses>" + course("A", "2") + course("B", "3") +
                       "</courses></courses>",
                   {{"B"}, {{"A", {"2"}}, {"B", {"3"}}}, {{"A", 1}, {"B", 1}}, {"A2", "B3"}, 2}},
        ReaderCase{"Duplicates",
                   "<courses>" + course("A", "1") + course("A", "1") + "</courses>",
                   {{"A"}, {{"A", {"1", "1"}}}, {{"A", 2}}, {"A1", "A1"}, 2}},
        ReaderCase{"EmptyRoot", "<courses/>", {}}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

TEST(ClassListParser, MalformedMidFileKeepsWhatCameBeforeAndSaysWhere) {
    auto result = read("<courses>\n" + course("A", "1") + "\n<course><subject>B</subject><code>2</course>\n" +
                       course("C", "3") + "\n</courses>");
    ASSERT_TRUE(result.catalogue);
    // The subject of the broken course was listed before the error; the course itself never ended.
    EXPECT_EQ(*result.catalogue, (Catalogue{{"A", "B"}, {{"A", {"1"}}}, {{"A", 1}}, {"A1"}, 1}));
    ASSERT_TRUE(result.problem);
    EXPECT_NE(result.problem->find("line 3, column"), std::string::npos) << *result.problem;
}

TEST(ClassListParser, WithoutACatalogueEventsWriteNothing) {
    // The root is not "courses": every course is read into no catalogue.
    auto wrongRoot = read("<catalogue>" + course("A", "1") + course("B", "2") + "</catalogue>");
    EXPECT_FALSE(wrongRoot.catalogue);
    EXPECT_EQ(wrongRoot.problem, "the root element is not \"courses\"");

    // Courses before a late "courses" are lost; the run of their last subject still counts.
    auto late = read("<root>" + course("A", "1") + "<courses>" + course("A", "2") + course("B", "3") +
                     "</courses></root>");
    ASSERT_TRUE(late.catalogue);
    EXPECT_EQ(*late.catalogue,
              (Catalogue{{"B"}, {{"A", {"2"}}, {"B", {"3"}}}, {{"A", 1}, {"B", 1}}, {"A2", "B3"}, 2}));

    auto empty = read("");
    EXPECT_FALSE(empty.catalogue);
    EXPECT_TRUE(empty.problem);
}

TEST(ClassListParser, StartsWithNothing) {
    auto reader = ClassListParser::create();
    EXPECT_FALSE(reader->onSubject());
    EXPECT_FALSE(reader->onCode());
    EXPECT_FALSE(reader->classList());
    EXPECT_FALSE(reader->currSubject());
    EXPECT_FALSE(reader->lastSubject());
    EXPECT_FALSE(reader->currCode());
}

} // namespace
