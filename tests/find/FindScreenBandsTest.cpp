// The students of the selected class, nearest first, in the distance bands that hold someone.

#include "FindScreenFixture.h"

#include "home/FindTavrinsViewController.h"
#include "model/User.h"
#include "model/UserKeys.h"
#include "picker/PickerView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Section = FindScreenFixture::Section;
using Row = FindScreenFixture::Row;

// The section titles that the find screen gives to its distance bands.
const std::string QuarterMile = "Within 1/4 Mile";
const std::string HalfMile = "Within 1/2 Mile";
const std::string OneMile = "Within 1 Mile";
const std::string FiveMiles = "Within 5 Miles";

// Which band's section shows the row of that title; "" when no row has it.
std::string sectionShowing(const std::vector<Section>& sections, const std::string& title) {
    // The first matching row wins, so a title that appears in two sections reports the earlier
    // one.
    for (const auto& section : sections) {
        for (const auto& row : section.rows) {
            if (row.title == title)
                return section.title;
        }
    }
    return "";
}

TEST(FindScreenBandsTest, EachStudentFallsInTheBandOfTheirDistanceWithExclusiveBounds) {
    struct EdgeCase {
        const char* firstName;
        double meters;
        std::string band;
    };
    // Each pair sits on either side of a bound: 401.9 and 402, 864.9 and 865, 1608.9 and 1609
    // metres. A distance that equals a bound falls in the next band out.
    const std::vector<EdgeCase> cases{
        {"Aa", 0, QuarterMile},  {"Ab", 401.9, QuarterMile}, {"Ac", 402, HalfMile},
        {"Ad", 850, HalfMile},   {"Ae", 864.9, HalfMile},    {"Af", 865, OneMile},
        {"Ag", 1608.9, OneMile}, {"Ah", 1609, FiveMiles},    {"Ai", 100'000, FiveMiles},
    };
    FindScreenFixture find;
    // Listed in reverse, so that the rows' order comes from the sort and not from the store.
    for (auto it = cases.rbegin(); it != cases.rend(); ++it)
        find.addStudent(std::string("s-") + it->firstName, it->firstName, "Edge", "Quad",
                        FindScreenFixture::eastOfHere(it->meters), {"BIO 180"}, {"reading"});
    find.launch();
    find.open({"BIO 180"}, 0);

    auto sections = find.sections();
    for (const auto& edge : cases) {
        SCOPED_TRACE(edge.firstName);
        // A row title is the first name, the first letter of the last name with a full stop, then
        // " @ " and the place, for example "Aa E. @ Quad".
        EXPECT_EQ(sectionShowing(sections, std::string(edge.firstName) + " E. @ Quad"), edge.band);
    }
    auto screen = find.topFindScreen();
    // The counts follow from the cases: Aa and Ab give 2, Ac to Ae give 3, and Af and Ag give 2.
    // Ah and Ai fall in the five-mile band, which is not counted here.
    EXPECT_EQ(screen->withinAQuarterMile(), 2u);
    EXPECT_EQ(screen->withinHalfAMile(), 3u);
    EXPECT_EQ(screen->withinAMile(), 2u);
    ASSERT_EQ(screen->visibleUsers().size(), cases.size());
    // The students were added in reverse, so this order, nearest first, can only come from the
    // screen's sort.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(screen->visibleUsers()[i]->name(), std::string(cases[i].firstName) + " E.");
    find.driver().expect(QuarterMile);
    find.driver().expect("Aa E. @ Quad");
}

struct SectionsCase {
    const char* name;
    std::vector<double> meters;
    std::vector<std::string> titles;
};

TEST(FindScreenBandsTest, OnlyBandsThatHoldSomeoneBecomeSections) {
    // Bands with nobody in them are left out entirely, so an empty class has no sections at all.
    const std::vector<SectionsCase> cases{
        {"bands 1 and 3", {100, 1200, 1300}, {QuarterMile, OneMile}},
        {"nobody within 402 m", {500, 2000}, {HalfMile, FiveMiles}},
        {"only the farthest", {5000}, {FiveMiles}},
        {"nobody", {}, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FindScreenFixture find;
        for (std::size_t i = 0; i < testCase.meters.size(); ++i)
            find.addStudent("s" + std::to_string(i), "S" + std::to_string(i), "Lee", "Quad",
                            FindScreenFixture::eastOfHere(testCase.meters[i]), {"BIO 180"}, {"busy"});
        find.launch();
        find.open({"BIO 180"}, 0);

        std::vector<std::string> titles;
        for (const auto& section : find.sections())
            titles.push_back(section.title);
        EXPECT_EQ(titles, testCase.titles);
        for (const auto& title : {QuarterMile, HalfMile, OneMile, FiveMiles}) {
            bool shown = std::find(titles.begin(), titles.end(), title) != titles.end();
            // A band's title shows on screen exactly when that band became a section.
            EXPECT_EQ(find.driver().isVisible(title), shown) << title;
        }
    }
}

TEST(FindScreenBandsTest, TheSignedInStudentAndClassesNotPassedAreNeverListed) {
    FindScreenFixture find;
    find.addStudent("ana", "Ana", "Kovac", "Library", FindScreenFixture::eastOfHere(50), {"BIO 180"},
                    {"cells"});
    find.addStudent("bo", "Bo", "Lund", "Gym", FindScreenFixture::eastOfHere(60), {"CHEM 142"},
                    {"titration"});
    // The signed-in student is in the same class and at the same spot as Ana, yet is still left
    // out.
    find.launch({{UserKeys::firstName, "Me"},
                 {UserKeys::lastName, "Myself"},
                 {UserKeys::locationName, "Library"},
                 {UserKeys::latitude, FindScreenFixture::Here.latitude},
                 {UserKeys::longitude, FindScreenFixture::Here.longitude},
                 {UserKeys::activeClasses, std::vector<std::string>{"BIO 180"}},
                 {UserKeys::statuses, std::vector<std::string>{"mine"}}});
    find.open({"BIO 180"}, 0);

    // Bo is in CHEM 142, which was not passed to the screen, so Ana is the only row.
    EXPECT_EQ(find.sections(), (std::vector<Section>{{QuarterMile, {{"Ana K. @ Library", "cells"}}}}));
    ASSERT_EQ(find.topFindScreen()->userData().size(), 1u);
    EXPECT_EQ(find.topFindScreen()->userData()[0]->username(), "ana");
    EXPECT_FALSE(find.driver().isVisible("Me M."));
    // The screen beneath keeps an empty title, so the back button shows only its arrow.
    EXPECT_EQ(find.homeShell()->viewControllers().at(0)->navigationItem()->title(), "");
    EXPECT_FALSE(find.driver().isVisible("Bo L."));
    // "Find Tavrins" is the title of the pushed screen.
    find.driver().expect("Find Tavrins");
}

TEST(FindScreenBandsTest, TheHeaderIsAGreyViewWithTheBandTitle) {
    FindScreenFixture find;
    find.addStudent("ana", "Ana", "Kovac", "Library", FindScreenFixture::eastOfHere(500), {"BIO 180"},
                    {"cells"});
    find.launch();
    auto screen = find.open({"BIO 180"}, 0);
    auto table = screen->tableView();
    // The header is asked from the screen's delegate method directly rather than found in the view
    // tree.
    auto header = screen->tableViewViewForHeaderInSection(table, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->backgroundColor(), graphics::Color::rgb255(226, 226, 226));
    ASSERT_EQ(header->subviews().size(), 1u);
    auto label = std::dynamic_pointer_cast<ui::Label>(header->subviews()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), HalfMile);
    EXPECT_EQ(label->frame(), (graphics::Rect{8, 4, 320, 20}));
    EXPECT_EQ(label->font().name(), "HelveticaNeue-Light");
    // These are the values the screen sets on its table; the automatic inset adjustment is off, so
    // nothing else changes them.
    EXPECT_EQ(table->contentInset(), (graphics::EdgeInsets{0, 0, 49, 0}));
    EXPECT_NE(table->tableFooterView(), nullptr);
    EXPECT_FALSE(screen->automaticallyAdjustsScrollViewInsets());
    auto picker = screen->horizontalPicker();
    EXPECT_EQ(picker->font().name(), "HelveticaNeue-Light");
    EXPECT_EQ(picker->highlightedFont().name(), "HelveticaNeue-Bold");
    EXPECT_EQ(picker->highlightedFont().pointSize(), 18);
    EXPECT_EQ(picker->textColor(), graphics::Color::rgb255(163, 165, 165));
    EXPECT_EQ(picker->highlightedTextColor(), graphics::Color::accent());
    EXPECT_EQ(picker->pickerViewStyle(), picker::PickerViewStyle::Flat);
    EXPECT_EQ(screen->pickerViewMarginForItem(picker, 0), (graphics::Size{20, 10}));
    EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(table, {0, 0}), 73.5);
    EXPECT_EQ(screen->tableViewEditingStyleForRowAtIndexPath(table, {0, 0}),
              ui::TableViewCellEditingStyle::None);
}

TEST(FindScreenBandsTest, PositionsThatRoundToTheSameSinglePrecisionPairAreEquallyFar) {
    FindScreenFixture find;
    // Ana and Bo differ by only 1e-12 degrees, far below single precision at these magnitudes.
    find.addStudentWithValues("ana", {{UserKeys::firstName, "Ana"},
                                      {UserKeys::latitude, 0.001},
                                      {UserKeys::longitude, 1.0036},
                                      {UserKeys::activeClasses, std::vector<std::string>{"BIO 180"}}});
    find.addStudentWithValues("bo", {{UserKeys::firstName, "Bo"},
                                     {UserKeys::latitude, 0.001 + 1e-12},
                                     {UserKeys::longitude, 1.0036 + 1e-12},
                                     {UserKeys::activeClasses, std::vector<std::string>{"BIO 180"}}});
    find.launch();
    auto screen = find.open({"BIO 180"}, 0);
    ASSERT_EQ(screen->visibleUsers().size(), 2u);
    // After rounding, both have the same stored pair, so their distances match exactly.
    EXPECT_EQ(screen->visibleUsers()[0]->distance(), screen->visibleUsers()[1]->distance());
    EXPECT_EQ(screen->visibleUsers()[0]->coordinates(), screen->visibleUsers()[1]->coordinates());
    // Equal distances keep one order: by user name.
    EXPECT_EQ(screen->visibleUsers()[0]->username(), "ana");
    // The stored longitude is 1.0036 rounded to float and widened back to double.
    EXPECT_EQ(screen->visibleUsers()[0]->coordinates()->longitude, static_cast<double>(1.0036f));
}

} // namespace
