// Records from other devices as the find screen reads them: malformed values, pictures, and results
// that arrive before the screen is shown.

#include "FindScreenFixture.h"

#include "home/FindTavrinTableViewCell.h"
#include "home/FindTavrinsStudentReader.h"
#include "home/FindTavrinsViewController.h"
#include "model/User.h"
#include "model/UserKeys.h"

#include "backend/File.h"
#include "graphics/Image.h"
#include "graphics/ImageContext.h"
#include "picker/PickerView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Section = FindScreenFixture::Section;
using Values = std::map<std::string, backend::Value>;

const std::vector<std::string> Bio{"BIO 180"};

// Draws an 8 × 8 image at scale 1 in one colour and returns its PNG bytes: a small picture that
// decodes.
std::vector<std::uint8_t> smallPng() {
    graphics::ImageContext context({8, 8}, true, 1);
    context.fill({0, 0, 8, 8}, graphics::Color::accent());
    return context.image()->pngData();
}

TEST(FindScreenRecordsTest, MalformedRecordsFromOtherDevicesNeverFailTheScreen) {
    FindScreenFixture find;
    auto near = FindScreenFixture::eastOfHere(100);
    // std::map::emplace leaves a key the caller gave untouched. The class list and coordinates are
    // filled in only where missing, and withLongitude = false leaves the longitude out altogether.
    auto add = [&](const std::string& username, Values values, bool withLongitude = true) {
        values.emplace(UserKeys::activeClasses, Bio);
        if (!values.count(UserKeys::latitude))
            values.emplace(UserKeys::latitude, near.latitude);
        if (withLongitude && !values.count(UserKeys::longitude))
            values.emplace(UserKeys::longitude, near.longitude);
        find.addStudentWithValues(username, values);
    };
    // Near, with odd names, places and statuses.
    add("a-no-first-name", {{UserKeys::lastName, "Kay"}, {UserKeys::locationName, "Gym"}});
    // An empty last name leaves the first name alone, and no place leaves no " @ ".
    add("b-empty-last-name", {{UserKeys::firstName, "Bea"}, {UserKeys::lastName, ""}});
    // The statuses list is ["BIO 180"], so the status at BIO 180's index 0 is the text "BIO 180".
    add("c-emoji", {{UserKeys::firstName, "Cat"}, {UserKeys::lastName, "😀mile"}, {UserKeys::statuses, Bio}});
    // The combining accent stays with its "e" as one character of the title.
    add("d-combining", {{UserKeys::firstName, "Dan"}, {UserKeys::lastName, "e\u0301va"}});
    // BIO 180 is at index 1, but statuses has one entry, so the row's status is empty.
    add("e-short-statuses", {{UserKeys::firstName, "Eve"},
                             {UserKeys::activeClasses, std::vector<std::string>{"ART 101", "BIO 180"}},
                             {UserKeys::statuses, std::vector<std::string>{"only one"}}});
    // A number as first name gives no name, so only the place shows. In the class list the number
    // is passed over while "BIO 180" keeps index 1, giving status "mixed".
    add("f-mixed-lists",
        {{UserKeys::firstName, 42},
         {UserKeys::locationName, "Annex"},
         {UserKeys::activeClasses, backend::Value::List{backend::Value(5), backend::Value("BIO 180")}},
         {UserKeys::statuses, backend::Value::List{backend::Value("x"), backend::Value("mixed")}}});
    // Positions: an absent coordinate reads as 0; anything else that is not a place on Earth is unknown.
    add("g-no-longitude", {{UserKeys::firstName, "Gus"}}, false);
    add("h-text-latitude", {{UserKeys::firstName, "Hal"}, {UserKeys::latitude, "north"}});
    // The text, the value 1e300 and 95° are not latitudes on Earth, so these positions are
    // unknown.
    add("i-huge-latitude", {{UserKeys::firstName, "Ida"}, {UserKeys::latitude, 1e300}});
    add("j-latitude-95", {{UserKeys::firstName, "Jo"}, {UserKeys::latitude, 95.0}});
    find.launch();
    find.open(Bio, 0);

    // Unknown distances sort last, among themselves by user name.
    const std::vector<Section> expected{
        {"Within 1/4 Mile",
         {{"K. @ Gym", ""},
          {"Bea", ""},
          {"Cat 😀.", "BIO 180"},
          {"Dan e\u0301.", ""},
          {"Eve", ""},
          {"Annex", "mixed"}}},
        {"Within 5 Miles", {{"Gus", ""}, {"Hal", ""}, {"Ida", ""}, {"Jo", ""}}},
    };
    EXPECT_EQ(find.sections(), expected);
    auto screen = find.topFindScreen();
    ASSERT_EQ(screen->visibleUsers().size(), 10u);
    // Index 6 is Gus. The absent longitude is read as 0, so the distance is from Here to
    // (near.latitude, 0), a degree west of Here.
    EXPECT_NEAR(screen->visibleUsers()[6]->distance(),
                location::distanceMeters(FindScreenFixture::Here, {near.latitude, 0}), 1e-6);
    EXPECT_EQ(screen->visibleUsers()[6]->coordinates(), (location::Position{near.latitude, 0}));
    // Hal, Ida and Jo have infinite distance and no coordinates.
    for (std::size_t i = 7; i < 10; ++i) {
        EXPECT_TRUE(std::isinf(screen->visibleUsers()[i]->distance()));
        EXPECT_FALSE(screen->visibleUsers()[i]->coordinates().has_value());
    }
    // The emoji title is also found on the screen itself.
    find.driver().expect("Cat 😀.");
}

// Lists padded to the store's record bound (empty lists, thousands of other titles, the class
// repeated): the row shows the status at the class's first position, as for an ordinary record.
TEST(FindScreenRecordsTest, PaddedClassListsShowTheStatusAtTheClassesFirstPosition) {
    struct Case {
        const char* username;
        std::size_t emptyLists;
        std::size_t otherTitles;
        std::size_t repeats;
    };
    const std::vector<Case> cases{
        {"a-ordinary", 0, 0, 1},
        {"b-padded", 420'000, 15'000, 1},
        {"c-repeated", 0, 0, 5'000},
    };
    FindScreenFixture find;
    auto near = FindScreenFixture::eastOfHere(100);
    for (const auto& padded : cases) {
        // The class list starts with emptyLists empty lists and then otherTitles titles "X 0", "X
        // 1", …. Statuses get the same number of empty lists, so each later status lines up with
        // its class.
        backend::Value::List classes(padded.emptyLists, backend::Value::List{});
        for (std::size_t i = 0; i < padded.otherTitles; ++i)
            classes.emplace_back("X " + std::to_string(i));
        backend::Value::List statuses(classes.size(), backend::Value::List{});
        // BIO 180 is appended `repeats` times, with status "first" for the first copy and "later"
        // for the rest. For b-padded the first copy sits at index 435,000.
        for (std::size_t i = 0; i < padded.repeats; ++i) {
            classes.emplace_back("BIO 180");
            statuses.emplace_back(i == 0 ? "first" : "later");
        }
        find.addStudentWithValues(padded.username, {{UserKeys::firstName, padded.username},
                                                    {UserKeys::activeClasses, std::move(classes)},
                                                    {UserKeys::statuses, std::move(statuses)},
                                                    {UserKeys::latitude, near.latitude},
                                                    {UserKeys::longitude, near.longitude}});
    }
    find.launch();
    find.open(Bio, 0);

    // All three rows show "first", the status at BIO 180's first position.
    const std::vector<Section> expected{
        {"Within 1/4 Mile", {{"a-ordinary", "first"}, {"b-padded", "first"}, {"c-repeated", "first"}}}};
    EXPECT_EQ(find.sections(), expected);
}

TEST(FindScreenRecordsTest, WithoutAnyPositionTheStudentIsMeasuredFromZeroZero) {
    FindScreenFixture find;
    // The record has no latitude or longitude at all.
    find.addStudentWithValues("ana", {{UserKeys::firstName, "Ana"}, {UserKeys::activeClasses, Bio}});
    find.launch();
    // Before the home screen's first fix the position passed is 0, 0 as well: the student is right here.
    auto screen = find.open(Bio, 0, {0, 0});
    EXPECT_EQ(find.sections(), (std::vector<Section>{{"Within 1/4 Mile", {{"Ana", ""}}}}));
    EXPECT_EQ(screen->visibleUsers()[0]->distance(), 0);
    // Going back pops the first screen, so the next open() puts a new screen on top.
    find.driver().back();

    screen = find.open(Bio, 0);
    // From Here, a degree east of 0, 0, the same student moves to the "Within 5 Miles" section.
    EXPECT_EQ(find.sections(), (std::vector<Section>{{"Within 5 Miles", {{"Ana", ""}}}}));
}

TEST(FindScreenRecordsTest, DisplayNamesTakeAWholeFirstCharacterOfTheLastName) {
    struct NameCase {
        std::string first;
        std::string last;
        std::string expected;
    };
    // The cases cover an empty last name (no dot), an empty first name (no leading space), both
    // empty, a letter outside the basic plane, and an emoji joined by zero-width joiners, which is
    // kept whole.
    const std::vector<NameCase> cases{
        {"Ana", "Kovac", "Ana K."},
        {"Ana", "", "Ana"},
        {"", "Kovac", "K."},
        {"", "", ""},
        {"Zoë", "Ørsted", "Zoë Ø."},
        {"Li", "𝒜bc", "Li 𝒜."},
        {"Al", "👩‍🔬x", "Al 👩‍🔬."},
    };
    for (const auto& name : cases) {
        SCOPED_TRACE(name.first + "|" + name.last);
        EXPECT_EQ(FindTavrinsStudentReader::displayName(name.first, name.last), name.expected);
    }
}

TEST(FindScreenRecordsTest, PicturesArriveOnTheirRowsAndADamagedOneLeavesTheRowWithout) {
    FindScreenFixture find;
    auto near = FindScreenFixture::eastOfHere(100);
    auto picture = [](std::vector<std::uint8_t> data) {
        return backend::Value(backend::File::create("image.png", std::move(data)));
    };
    // Three rows: Ana's picture decodes, Bo's bytes are not a PNG, and Cy has no picture.
    find.addStudentWithValues("ana", {{UserKeys::firstName, "Ana"},
                                      {UserKeys::latitude, near.latitude},
                                      {UserKeys::longitude, near.longitude},
                                      {UserKeys::activeClasses, Bio},
                                      {UserKeys::profilePicture, picture(smallPng())}});
    find.addStudentWithValues("bo",
                              {{UserKeys::firstName, "Bo"},
                               {UserKeys::latitude, near.latitude},
                               {UserKeys::longitude, near.longitude},
                               {UserKeys::activeClasses, Bio},
                               {UserKeys::profilePicture, picture({'n', 'o', 't', ' ', 'p', 'n', 'g'})}});
    find.addStudentWithValues("cy", {{UserKeys::firstName, "Cy"},
                                     {UserKeys::latitude, near.latitude},
                                     {UserKeys::longitude, near.longitude},
                                     {UserKeys::activeClasses, Bio}});
    find.launch();
    auto screen = find.open(Bio, 0);

    ASSERT_EQ(screen->visibleUsers().size(), 3u);
    const auto& users = screen->visibleUsers();
    EXPECT_NE(users[0]->image(), nullptr);
    EXPECT_TRUE(users[0]->imageDownloaded());
    EXPECT_EQ(users[1]->image(), nullptr);
    EXPECT_FALSE(users[1]->imageDownloaded());
    // Without a picture there is no image; imageDownloaded is not checked for this case.
    EXPECT_EQ(users[2]->image(), nullptr);

    auto table = screen->tableView();
    // Lays the table out so that the rows' cells exist before they are fetched.
    table->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<FindTavrinTableViewCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    // The cell shows the very image object the user holds.
    EXPECT_EQ(cell->profileView()->image(), users[0]->image());
    // A corner radius of half the height plus masksToBounds clips the picture to a circle.
    EXPECT_EQ(cell->profileView()->layer().cornerRadius(), cell->profileView()->frame().height() / 2);
    EXPECT_TRUE(cell->profileView()->layer().masksToBounds());
    auto other = std::dynamic_pointer_cast<FindTavrinTableViewCell>(table->cellForRowAtIndexPath({1, 0}));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->profileView()->image(), nullptr);
}

TEST(FindScreenRecordsTest, ResultsThatArriveBeforeTheViewLoadsAreShownAtTheFirstAppearance) {
    FindScreenFixture find;
    find.addStudent("ana", "Ana", "Kovac", "Library", FindScreenFixture::eastOfHere(100), {"ART 101"}, {"a"});
    find.addStudent("ben", "Ben", "Ortiz", "Lab", FindScreenFixture::eastOfHere(100), {"BIO 180"}, {"b"});
    find.launch();
    // The screen is created but not pushed, so its view is not loaded yet.
    auto screen = FindTavrinsViewController::createWithClassListHighlightedClassIndexCurrentLocation(
        {"ART 101", "BIO 180"}, 1, FindScreenFixture::Here);
    find.settle();
    // After settle() the answers are in, with both students of both classes. Nothing is visible
    // yet because the view has not loaded.
    EXPECT_EQ(screen->userData().size(), 2u);
    EXPECT_FALSE(screen->isViewLoaded());
    EXPECT_TRUE(screen->visibleUsers().empty());

    find.homeShell()->pushViewControllerAnimated(screen, true);
    find.settle();
    EXPECT_EQ(screen->horizontalPicker()->selectedItem(), 1u);
    // At the first appearance the picker is on index 1, and only BIO 180's student is listed.
    EXPECT_EQ(find.sections(), (std::vector<Section>{{"Within 1/4 Mile", {{"Ben O. @ Lab", "b"}}}}));
    find.driver().expect("Ben O. @ Lab");
}

TEST(FindScreenRecordsTest, AHighlightedIndexBeyondTheListShowsTheLastClass) {
    FindScreenFixture find;
    find.addStudent("ben", "Ben", "Ortiz", "Lab", FindScreenFixture::eastOfHere(100), {"BIO 180"}, {"b"});
    find.launch();
    // Index 7 with two classes resolves to the last class, index 1.
    auto screen = find.open({"ART 101", "BIO 180"}, 7);
    EXPECT_EQ(screen->highlightedClassIndex(), 1u);
    EXPECT_EQ(screen->horizontalPicker()->selectedItem(), 1u);
    find.driver().expect("Ben O. @ Lab");

    // An empty class list asks nothing and shows nothing.
    find.driver().back();
    // Opened with no classes, the screen has no sections and no students.
    auto empty = find.open({}, 0);
    EXPECT_EQ(empty->tableView()->numberOfSections(), 0u);
    EXPECT_TRUE(empty->userData().empty());
}

TEST(FindScreenRecordsTest, RowsShowTheStatusOfTheClassTheyWereBuiltFor) {
    FindScreenFixture find;
    find.addStudent("dee", "Dee", "Ruiz", "Quad", FindScreenFixture::eastOfHere(100), {"ART 101", "BIO 180"},
                    {"colour wheel", "cells"});
    find.launch();
    auto screen = find.open({"ART 101", "BIO 180"}, 0);
    // The picker moves without reporting; a reload before the report keeps the rows' class.
    screen->horizontalPicker()->scrollToItemAnimated(1, false);
    screen->tableView()->reloadData();
    // The row keeps ART 101's status, "colour wheel", although the picker now shows BIO 180.
    EXPECT_EQ(find.sections(),
              (std::vector<Section>{{"Within 1/4 Mile", {{"Dee R. @ Quad", "colour wheel"}}}}));
}

} // namespace

namespace {

TEST(FindScreenRecordsTest, AScreenLeftBeforeItsAnswersLivesUntilTheyArriveAndThenGoes) {
    FindScreenFixture find;
    auto near = FindScreenFixture::eastOfHere(100);
    find.addStudentWithValues(
        "ana", {{UserKeys::firstName, "Ana"},
                {UserKeys::latitude, near.latitude},
                {UserKeys::longitude, near.longitude},
                {UserKeys::activeClasses, Bio},
                {UserKeys::profilePicture, backend::Value(backend::File::create("image.png", smallPng()))}});
    find.launch();
    // Observes the screen without keeping it alive.
    std::weak_ptr<FindTavrinsViewController> left;
    {
        auto screen = FindTavrinsViewController::createWithClassListHighlightedClassIndexCurrentLocation(
            Bio, 0, FindScreenFixture::Here);
        left = screen;
        find.homeShell()->pushViewControllerAnimated(screen, false);
        // Pushed and popped without animation, and the block ends, dropping the test's own
        // reference.
        find.homeShell()->popViewControllerAnimated(false);
    }
    // The screen is still alive here, with the test's reference gone and the screen popped:
    // something outstanding still holds it.
    EXPECT_FALSE(left.expired());
    find.settle();
    // Once settle() has let the answers and the picture arrive, the screen is released.
    EXPECT_TRUE(left.expired());
    // No find screen remains on the Home tab.
    EXPECT_EQ(find.topFindScreen(), nullptr);
}

} // namespace
