/*
 * Drives the add-a-class screen through a fixture built from a small course catalogue. It checks
 * what the table shows in browse mode and in search mode, and how the search bar's Cancel, Done
 * and backspace move between the two. It also checks what a row tap reports, and how the screen
 * copes with catalogue data that disagree or a catalogue file that is broken. Each TEST_F gets a
 * fresh fixture, and fixture.open() comes before any search, tap or sections() query. Broken files
 * run as a parameterised suite: each case must log exactly one catalogue line and still show
 * whatever was read before the fault.
 */
#include "AddClassScreenFixture.h"

#include "foundation/Log.h"
#include "profile/AddClassesViewController.h"
#include "profile/ClassList.h"
#include "profile/ClassListParser.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

using Section = AddClassScreenFixture::Section;

namespace {

// Subjects in the order A, B, A (an interrupted run), one with a space inside, one holding a digit,
// one with a diacritic, a code that begins with a letter and one without any digit.
const std::vector<std::pair<std::string, std::string>> Courses{
    {"CS", "173"},  {"CS", "225"},   {"MATH", "241"}, {"CS", "374"},    {"ART H", "101"},
    {"B2B", "300"}, {"ÉTUD", "210"}, {"X", "L10"},    {"NODIG", "ABC"},
};

// Turns a brace list of C strings into the std::vector<std::string> that Section rows,
// searchResults() and addedClasses() are compared with, so expectations can be written inline.
std::vector<std::string> titles(std::initializer_list<const char*> texts) {
    return {texts.begin(), texts.end()};
}

class AddClassesScreen : public testing::Test {
protected:
    // Built per test from Courses, so a search or a change to the catalogue in one test never
    // reaches another.
    AddClassScreenFixture fixture{AddClassScreenFixture::catalogue(Courses)};
};

TEST_F(AddClassesScreen, OpensInBrowseModeWithTheSubjectsInFileOrder) {
    auto screen = fixture.open();
    EXPECT_EQ(screen->navigationItem()->title(), "Add A Class");
    auto bar = screen->searchBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_EQ(bar->returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_TRUE(screen->definesPresentationContext());
    // Asserted first because the constraint is a pointer and the next line dereferences it.
    ASSERT_TRUE(screen->statusBarBackgroundHeight());
    EXPECT_EQ(screen->statusBarBackgroundHeight()->constant(), 0);
    EXPECT_TRUE(screen->searchResults().empty());

    // The interrupted subject is two sections, each with every code of the subject.
    EXPECT_EQ(fixture.sections(), (std::vector<Section>{
                                      {"CS", titles({"CS 173", "CS 225", "CS 374"})},
                                      {"MATH", titles({"MATH 241"})},
                                      {"CS", titles({"CS 173", "CS 225", "CS 374"})},
                                      {"ART H", titles({"ART H 101"})},
                                      {"B2B", titles({"B2B 300"})},
                                      {"ÉTUD", titles({"ÉTUD 210"})},
                                      {"X", titles({"X L10"})},
                                      {"NODIG", titles({"NODIG ABC"})},
                                  }));
    auto table = screen->tableView();
    // The screen is asked directly, as the table's delegate, for the height of row 0 of section 0.
    EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(table, {0, 0}), 44);
    // After opening, both a row title and the second section's header must be on screen, so the
    // interrupted CS run heads the table with MATH right after it.
    fixture.driver().expect("CS 173");
    fixture.driver().expect("MATH");
}

struct SearchCase {
    const char* query;
    std::vector<std::string> rows;
};

TEST_F(AddClassesScreen, SearchIgnoresSpacesCaseAndDiacriticsAndPutsTheSpaceBeforeTheFirstDigit) {
    fixture.open();
    // Shown rows are subject and code joined with every space removed, then one space put before
    // the first digit. For example, "B2B" + "300" gives "B2B300", shown as "B 2B300". "X" + "L10"
    // gives "XL10", shown as "XL 10". "NODIGABC" has no digit and gets no space. Matching ignores
    // spaces, case and diacritics, so "çs" finds all three CS codes, and "   " finds nothing.
    const std::vector<SearchCase> cases{
        {"cs 225", {"CS 225"}},
        {" c S2 2 5 ", {"CS 225"}},
        {"çs", {"CS 173", "CS 225", "CS 374"}},
        {"etud", {"ÉTUD 210"}},
        {"41", {"MATH 241"}},
        // The subject's own space stays in its entry, while the query loses every space.
        {"art h", {}},
        {"h1", {"ART H 101"}},
        // A digit in the subject, or a letter opening the code, moves the space; no digit leaves none.
        {"b2b", {"B 2B300"}},
        {"xl", {"XL 10"}},
        {"nodig", {"NODIGABC"}},
        {"   ", {}},
        {"zzz", {}},
    };
    // Each query replaces the previous text in the bar, so cases don't build on one another.
    // Search mode always shows exactly one section headed "(none)", even with no rows; the
    // streamed query names the failing case.
    for (const auto& searchCase : cases) {
        fixture.search(searchCase.query);
        EXPECT_EQ(fixture.sections(), (std::vector<Section>{{"(none)", searchCase.rows}}))
            << searchCase.query;
    }
}

TEST_F(AddClassesScreen, CancelClearsTheTextWhileDeletingItSearchesForNothing) {
    auto screen = fixture.open();
    fixture.search("cs2");
    EXPECT_EQ(fixture.sections().size(), 1u);
    EXPECT_TRUE(screen->searchBar()->isFirstResponder());

    // Cancel clears the text and gives up the keyboard, which returns the table to its eight
    // browse sections (CS counted twice).
    fixture.driver().tap("Cancel");
    EXPECT_EQ(screen->searchBar()->text(), "");
    EXPECT_FALSE(screen->searchBar()->isFirstResponder());
    EXPECT_EQ(fixture.sections().size(), 8u);
    // The text was set in code: the last results stay behind, unused in browse mode.
    EXPECT_EQ(screen->searchResults(), titles({"CS225"}));

    // Stored results hold the joined entry without the shown space: "MATH241" here, where the
    // table shows "MATH 241".
    fixture.search("m");
    EXPECT_EQ(screen->searchResults(), titles({"MATH241"}));
    // A deletion typed through the keyboard counts as an edit. The results empty and the table
    // returns to browse, but, unlike Cancel, the bar keeps focus.
    fixture.driver().backspace();
    EXPECT_TRUE(screen->searchResults().empty());
    EXPECT_EQ(fixture.sections().size(), 8u);
    EXPECT_TRUE(screen->searchBar()->isFirstResponder());
}

TEST_F(AddClassesScreen, DoneClosesTheKeyboardAndKeepsTheResults) {
    auto screen = fixture.open();
    fixture.search("math");
    // Return (the Done key) only dismisses the keyboard; the text and the single results section
    // stay.
    fixture.driver().pressReturn();
    EXPECT_FALSE(screen->searchBar()->isFirstResponder());
    EXPECT_EQ(screen->searchBar()->text(), "math");
    EXPECT_EQ(fixture.sections(), (std::vector<Section>{{"(none)", titles({"MATH 241"})}}));
}

TEST_F(AddClassesScreen, EachTapReportsTheRowTitleOnce) {
    auto screen = fixture.open();
    // IndexPath order is row then section: row 1 of section 0 is CS 225.
    fixture.driver().tapRow(1, 0);
    EXPECT_EQ(fixture.addedClasses(), titles({"CS 225"}));

    fixture.search("b2b");
    // Two taps on the same row are reported twice; the screen neither filters duplicates nor
    // closes.
    fixture.driver().tapRow(0, 0);
    fixture.driver().tapRow(0, 0);
    // Picked from the results, the title is the text shown, the moved space included.
    EXPECT_EQ(fixture.addedClasses(), titles({"CS 225", "B 2B300", "B 2B300"}));
    // The screen stays: closing it is the delegate's task.
    fixture.driver().expect("Add A Class");
}

TEST_F(AddClassesScreen, ARowWithoutACellSendsNothing) {
    auto screen = fixture.open();
    auto table = screen->tableView();
    // The last section lies far below the screen: the table holds no cell for it.
    ui::IndexPath offScreen{0, 7};
    ASSERT_FALSE(table->cellForRowAtIndexPath(offScreen));
    screen->tableViewDidSelectRowAtIndexPath(table, offScreen);
    // Row 5 of section 40 lies past every section; it too has no cell and must report nothing.
    screen->tableViewDidSelectRowAtIndexPath(table, {5, 40});
    EXPECT_TRUE(fixture.addedClasses().empty());
}

TEST_F(AddClassesScreen, EveryAnswerIsCheckedAgainstTheData) {
    auto screen = fixture.open();
    auto table = screen->tableView();
    // A catalogue whose maps disagree with its subjects: one subject without count or codes, one
    // whose count runs past its codes.
    auto list = screen->classListParser()->classList();
    // The parser's list is changed in place, and reloadData makes the screen ask for everything
    // again. GONE gets a header and no rows. SHORT gets three rows because its count says 3; the
    // two beyond its single code show as empty strings.
    list->setSubjectArr({"GONE", "SHORT"});
    list->setSubjectCountMap({{"SHORT", 3}});
    list->setSubjectCodeMap({{"SHORT", {"100"}}});
    table->reloadData();
    EXPECT_EQ(fixture.sections(),
              (std::vector<Section>{{"GONE", {}}, {"SHORT", titles({"SHORT 100", "", ""})}}));
    // Section 9 is past both subjects: zero rows and no header are expected.
    EXPECT_EQ(screen->tableViewNumberOfRowsInSection(table, 9), 0u);
    EXPECT_EQ(screen->tableViewTitleForHeaderInSection(table, 9), std::nullopt);

    // No catalogue at all: nothing to browse, one empty section to search.
    screen->classListParser()->setClassList(nullptr);
    // With no list at all, browse has no sections, while search still shows its one empty "(none)"
    // section, even when asked about section 3.
    table->reloadData();
    EXPECT_TRUE(fixture.sections().empty());
    fixture.search("cs");
    EXPECT_EQ(fixture.sections(), (std::vector<Section>{{"(none)", {}}}));
    EXPECT_EQ(screen->tableViewNumberOfRowsInSection(table, 3), 0u);
}

// name labels the test and its printout; file is the catalogue text, with std::nullopt for no file
// at all; logged is a piece the one log line must contain; shown is the browse table expected
// after opening.
struct BrokenCatalogue {
    const char* name;
    std::optional<std::string> file;
    const char* logged;
    std::vector<Section> shown;
};

// Prints only the name, so a failing case is reported by its label instead of the whole file.
void PrintTo(const BrokenCatalogue& broken, std::ostream* out) {
    *out << broken.name;
}

class AddClassesScreenWithBrokenCatalogue : public testing::TestWithParam<BrokenCatalogue> {};

TEST_P(AddClassesScreenWithBrokenCatalogue, LogsOneLineAndShowsWhatWasRead) {
    // Capture starts before the fixture is built, so lines logged while the file is read or the
    // screen opens are caught.
    foundation::LogCapture log;
    AddClassScreenFixture fixture(GetParam().file);
    fixture.open();
    std::vector<std::string> catalogueLines;
    // rfind at position 0 keeps only lines that begin with the prefix; other logging is ignored.
    for (const auto& line : log.lines())
        if (line.rfind("Course catalogue: ", 0) == 0)
            catalogueLines.push_back(line);
    ASSERT_EQ(catalogueLines.size(), 1u) << testing::PrintToString(log.lines());
    EXPECT_NE(catalogueLines[0].find(GetParam().logged), std::string::npos) << catalogueLines[0];
    EXPECT_EQ(fixture.sections(), GetParam().shown);
    // Whatever the file held, searching still yields exactly one section.
    fixture.search("1");
    EXPECT_EQ(fixture.sections().size(), 1u);
}

// The expected sections follow what the reader got before failing. Missing names the file
// courselist.xml. MalformedMidFile keeps CS 101 plus an EE header with no rows, because EE's
// subject was read before the unclosed code. Truncated keeps only CS.
INSTANTIATE_TEST_SUITE_P(
    Files, AddClassesScreenWithBrokenCatalogue,
    testing::Values(BrokenCatalogue{"Missing", std::nullopt, "courselist.xml", {}},
                    BrokenCatalogue{"Empty", std::string(), "no document", {}},
                    BrokenCatalogue{"WrongRoot",
                                    "<catalogue>" + AddClassScreenFixture::course("CS", "101") +
                                        "</catalogue>",
                                    "not \"courses\"",
                                    {}},
                    BrokenCatalogue{"MalformedMidFile",
                                    "<courses>\n" + AddClassScreenFixture::course("CS", "101") +
                                        "\n<course><subject>EE</subject><code>2</course>\n</courses>",
                                    "line 3, column",
                                    {{"CS", titles({"CS 101"})}, {"EE", {}}}},
                    BrokenCatalogue{"Truncated",
                                    "<courses>\n" + AddClassScreenFixture::course("CS", "101") + "\n<cour",
                                    "line 3",
                                    {{"CS", titles({"CS 101"})}}}),
    [](const testing::TestParamInfo<BrokenCatalogue>& info) { return info.param.name; });

TEST(AddClassesScreenCatalogue, AGoodCatalogueLogsNothing) {
    foundation::LogCapture log;
    AddClassScreenFixture fixture(AddClassScreenFixture::catalogue(Courses));
    fixture.open();
    // A good catalogue must produce no line mentioning the catalogue at all, not only none with
    // the prefix.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("Course catalogue"), std::string::npos) << line;
}

} // namespace
