/*
 * Loads the catalogue resource the application ships through the same parser the application uses,
 * then checks it three ways. The counts and maps the reader builds must agree with each other. The
 * raw text must keep a narrow format. Every title the browse list, the README and the scenario
 * files name must be in it. The fixture keeps both the raw text and the parsed ClassList: format
 * checks read the text, and content checks read the list.
 */
#include "foundation/Bundle.h"
#include "foundation/Text.h"
#include "profile/ClassList.h"
#include "profile/ClassListParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <regex>
#include <set>
#include <string>

namespace {

// The catalogue the application ships, read with the real reader.
class ShippedCatalogue : public testing::Test {
protected:
    // The bytes are copied into text before they are moved into the parser, because the move
    // leaves *bytes unusable. The ASSERTs stop the test before a null list could be dereferenced.
    // parseCatalogue answers nullopt on success; it is only EXPECTed, so a parse error still lets
    // the list be checked.
    void SetUp() override {
        auto bytes = foundation::Bundle::main().dataForResource("courselist", "xml");
        ASSERT_TRUE(bytes) << "resources/courselist.xml is missing";
        text.assign(bytes->begin(), bytes->end());
        auto reader = ClassListParser::create();
        EXPECT_EQ(reader->parseCatalogue(std::move(*bytes)), std::nullopt);
        list = reader->classList();
        ASSERT_TRUE(list);
    }

    std::string text;
    std::shared_ptr<ClassList> list;
};

// The per-subject counts must add up to the total, and the total must equal classArr's length.
// Each subject's count must equal the length of its code list, so a subject counted as 3 needs
// exactly 3 codes. The ranges of 4000 to 6000 classes and 80 to 120 subjects catch a file that was
// cut short or doubled.
TEST_F(ShippedCatalogue, HoldsTheReadersInvariants) {
    const auto& counts = list->subjectCountMap();
    const auto& codes = list->subjectCodeMap();
    auto sum = std::accumulate(counts.begin(), counts.end(), std::int64_t{0},
                               [](std::int64_t total, const auto& entry) { return total + entry.second; });
    EXPECT_EQ(list->totalNumClasses(), static_cast<std::int64_t>(list->classArr().size()));
    EXPECT_EQ(sum, list->totalNumClasses());
    ASSERT_EQ(counts.size(), codes.size());
    for (const auto& [subject, count] : counts) {
        // This is an ASSERT so that codes.at on the next line never throws for a subject that is
        // missing from the code map.
        ASSERT_TRUE(codes.count(subject)) << subject;
        EXPECT_EQ(count, static_cast<std::int64_t>(codes.at(subject).size())) << subject;
    }
    EXPECT_GE(list->totalNumClasses(), 4000);
    EXPECT_LE(list->totalNumClasses(), 6000);
    EXPECT_GE(list->subjectArr().size(), 80u);
    EXPECT_LE(list->subjectArr().size(), 120u);
}

TEST_F(ShippedCatalogue, FollowsTheFormat) {
    // Each subject one run, in alphabetical order: every subject once in subjectArr.
    const auto& subjects = list->subjectArr();
    // A sorted list with no duplicates, the same size as the code map, means each subject appears
    // once and in order.
    EXPECT_TRUE(std::is_sorted(subjects.begin(), subjects.end()));
    EXPECT_EQ(std::set<std::string>(subjects.begin(), subjects.end()).size(), subjects.size());
    EXPECT_EQ(subjects.size(), list->subjectCodeMap().size());

    // Subjects are two to five capitals, such as "CS" or "MATH". Codes are three digits with an
    // optional capital, such as "241" or "241H".
    const std::regex subjectForm("[A-Z]{2,5}");
    const std::regex codeForm("[0-9]{3}[A-Z]?");
    for (const auto& subject : subjects) {
        EXPECT_TRUE(std::regex_match(subject, subjectForm)) << subject;
        const auto& codes = list->subjectCodeMap().at(subject);
        for (const auto& code : codes)
            EXPECT_TRUE(std::regex_match(code, codeForm)) << subject << " " << code;
        // Ascending without duplicates.
        EXPECT_TRUE(std::adjacent_find(codes.begin(), codes.end(), std::greater_equal<>()) == codes.end())
            << subject;
    }
    // No attributes, namespaces, CDATA or comments: only the declaration has an "=".
    auto body = text.substr(text.find("?>") + 2);
    // The body is searched for an "=" (attributes), a CDATA or comment opener, ":" (namespace
    // prefixes), tabs and carriage returns.
    for (const char* absent : {"=", "<![CDATA[", "<!--", ":", "\t", "\r"})
        EXPECT_EQ(body.find(absent), std::string::npos) << absent;
}

// Builds "SUBJECT CODE" titles in subjectArr order, then per-subject code order, so they line up
// index by index with classArr.
TEST_F(ShippedCatalogue, ListsTheWellKnownClassesAndSearchesToTheBrowseTitles) {
    std::vector<std::string> browseTitles;
    for (const auto& subject : list->subjectArr())
        for (const auto& code : list->subjectCodeMap().at(subject))
            browseTitles.push_back(subject + " " + code);
    for (const char* title : {"CS 225", "MATH 241", "PHYS 211", "CHEM 102", "BIO 150"})
        EXPECT_NE(std::find(browseTitles.begin(), browseTitles.end(), title), browseTitles.end()) << title;

    // classArr runs in the same order; the space put back before the first digit gives the same title.
    ASSERT_EQ(browseTitles.size(), list->classArr().size());
    // classArr entries have no space between subject and code. Putting one back at the first
    // decimal digit turns "CS225" into "CS 225", which must equal the browse title at the same
    // index.
    for (std::size_t index = 0; index < browseTitles.size(); ++index) {
        std::string entry = list->classArr()[index];
        auto digit = foundation::Text::firstDecimalDigitUtf16Index(entry);
        ASSERT_TRUE(digit) << entry;
        entry.insert(*digit, " ");
        EXPECT_EQ(entry, browseTitles[index]);
    }
    // No entry may contain "zzz", ignoring case and diacritics, so a search for it finds nothing.
    for (const auto& entry : list->classArr())
        ASSERT_FALSE(foundation::Text::containsIgnoringCaseAndDiacritics(entry, "zzz")) << entry;
}

// The project's own texts that name classes: the README, the scenarios that draw its pictures and the
// scenarios that run as tests. A student must be able to add every class they show.
std::vector<std::filesystem::path> filesNamingClasses() {
    // The project root is three parents up from this source file: profile, then tests, then the
    // root.
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::vector<std::filesystem::path> files{root / "README.md"};
    // Only .script and .commands files are collected, searched recursively under the two folders.
    // recursive_directory_iterator throws if a folder does not exist.
    for (const auto& folder : {root / "docs" / "screens", root / "tests" / "scenarios"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            auto extension = entry.path().extension();
            if (extension == ".script" || extension == ".commands")
                files.push_back(entry.path());
        }
    }
    return files;
}

// Every class title matched in the project's files must be in the catalogue. The five titles at
// the end must have been seen, so an empty file list or a regex that matches nothing cannot pass
// silently.
TEST_F(ShippedCatalogue, ListsEveryClassTheProjectsPicturesAndScenariosUse) {
    std::set<std::string> titles;
    for (const auto& subject : list->subjectArr())
        for (const auto& code : list->subjectCodeMap().at(subject))
            titles.insert(subject + " " + code);

    // The \b at both ends stops a title from matching inside a longer word. For example, "ABCDEF
    // 101" yields no match, because no two-to-five-capital run starts at a word boundary.
    const std::regex classTitle("\\b[A-Z]{2,5} [0-9]{3}[A-Z]?\\b");
    std::set<std::string> named;
    for (const auto& file : filesNamingClasses()) {
        std::ifstream stream(file);
        ASSERT_TRUE(stream) << file;
        std::string text((std::istreambuf_iterator<char>(stream)), {});
        for (std::sregex_iterator match(text.begin(), text.end(), classTitle), end; match != end; ++match) {
            named.insert(match->str());
            EXPECT_TRUE(titles.count(match->str())) << match->str() << " in " << file.string();
        }
    }
    for (const char* title : {"BIO 180", "CHEM 142", "MATH 126", "ART 101", "CSE 142"})
        EXPECT_TRUE(named.count(title)) << title << " is no longer named: the files searched moved?";
}

} // namespace
