// Where the student is: the position stored at each update and sent with the next save, the place
// name filled in from the places data until the student types one, and the typed name.

#include "HomeScreenFixture.h"

#include "home/PlaceNameChooser.h"
#include "home/SelectClassesViewController.h"

#include "backend/User.h"
#include "device/DevicePositionSource.h"
#include "foundation/Log.h"
#include "graphics/Image.h"
#include "graphics/TextLayout.h"
#include "location/LocationManager.h"
#include "model/UserKeys.h"
#include "places/PlaceLikelihood.h"
#include "shell/AppDelegate.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

namespace {

using Json = nlohmann::json;
using location::Position;

const Position campus{47.6532, -122.3074};
const Position cafe{47.6540, -122.3070};
// About ten metres north of the campus centre.
const Position nearCampusCentre{47.65329, -122.3074};
const Position farAway{47.6700, -122.2900};

// One entry in the shape `setPlaces` expects. The radius is given as it would appear in the places
// data.
Json place(const std::string& name, const std::vector<std::string>& types, const Position& at,
           double radius) {
    return {{"name", name},
            {"types", types},
            {"latitude", at.latitude},
            {"longitude", at.longitude},
            {"radius", radius}};
}

Json university() {
    return place("Kelmar University", {"university", "point_of_interest", "establishment"}, campus, 700);
}
Json beanCounter(const Position& at) {
    return place("Bean Counter Café", {"cafe", "food", "establishment"}, at, 20);
}
Json street(const Position& at) {
    return place("Fremont Street", {"route"}, at, 60);
}

// A failed `ASSERT` here returns only from this helper, and the calling test still records the
// failure.
void expectStoredPosition(const Json& stored, const Position& position) {
    ASSERT_TRUE(stored.contains(UserKeys::latitude));
    ASSERT_TRUE(stored.contains(UserKeys::longitude));
    EXPECT_DOUBLE_EQ(stored.at(UserKeys::latitude).get<double>(), position.latitude);
    EXPECT_DOUBLE_EQ(stored.at(UserKeys::longitude).get<double>(), position.longitude);
}

struct AutoFillCase {
    const char* name;
    Json places;
    Position device;
    // `std::nullopt` means no name should be chosen, so the screen and the store must stay without
    // a place name.
    std::optional<std::string> expected;
};

TEST(HomeAutoFillTest, TheFirstEstablishmentThatIsNotTheUniversityBecomesThePlace) {
    // The second case puts the university first with the device at its centre, and the café about
    // ten metres away still wins. The third case has a street that is not an establishment, which
    // leaves only the university, so nothing is chosen.
    const std::vector<AutoFillCase> cases{
        {"a café listed first", {university(), beanCounter(cafe)}, cafe, "Bean Counter Café"},
        {"the university first, a café second",
         {university(), beanCounter(nearCampusCentre)},
         campus,
         "Bean Counter Café"},
        {"only the university is an establishment", {university(), street(campus)}, campus, std::nullopt},
        // An explicit array: a one-element brace list is copied as that element by some compilers.
        {"no establishment", Json::array({street(campus)}), campus, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case uses a fresh fixture, so its places file, sign-up and launch start from
        // nothing.
        HomeScreenFixture home;
        home.setPlaces(testCase.places);
        home.launchWithClasses({"ART 101"});
        home.moveDevice(testCase.device);

        auto screen = home.home();
        // The screen keeps the device position whether or not a name was found.
        EXPECT_EQ(screen->coord(), testCase.device);
        auto stored = home.stored();
        if (testCase.expected) {
            EXPECT_EQ(screen->location(), *testCase.expected);
            EXPECT_EQ(screen->locationField()->text(), *testCase.expected);
            EXPECT_EQ(stored.at(UserKeys::locationName), *testCase.expected);
            expectStoredPosition(stored, testCase.device);
            // With a name chosen, the position and name are saved together, so nothing is left
            // unsaved.
            EXPECT_FALSE(home.currentUser()->isDirty());
        } else {
            // Nothing changes and nothing is saved: the position waits for the next save.
            EXPECT_EQ(screen->location(), "");
            EXPECT_EQ(screen->locationField()->text(), "");
            EXPECT_FALSE(stored.contains(UserKeys::locationName));
            EXPECT_FALSE(stored.contains(UserKeys::latitude));
            // The position is set on the user but not written, so only the two coordinate keys are
            // dirty.
            EXPECT_TRUE(home.currentUser()->isDirtyForKey(UserKeys::latitude));
            EXPECT_TRUE(home.currentUser()->isDirtyForKey(UserKeys::longitude));
        }
    }
}

class HomePlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.setPlaces({university(), beanCounter(cafe)});
        home.launchWithClasses({"ART 101", "BIO 180"});
    }

    HomeScreenFixture home;
};

// Once a name has been typed, auto-fill is off, so the move to `farAway` triggers no save. The
// coordinates reach the store only with the status save that `activate` makes.
TEST_F(HomePlaceTest, APositionWithoutAPlaceTravelsWithTheNextSave) {
    home.enterPlace("Room 12");
    home.moveDevice(farAway);
    EXPECT_FALSE(home.stored().contains(UserKeys::latitude));

    home.activate(0, "sketching");
    auto stored = home.stored();
    expectStoredPosition(stored, farAway);
    EXPECT_EQ(stored.at(UserKeys::locationName), "Room 12");
}

// An answer already on its way when the student starts typing is ignored, and no more are asked for.
TEST_F(HomePlaceTest, TypingStopsTheAutoFillAndTheTypedPlaceIsSaved) {
    auto screen = home.home();
    // The position source is set to the same point as the update delivered by hand below.
    home.device().positionSource()->setLocation(cafe.latitude, cafe.longitude);
    screen->locationManagerDidUpdateLocations(screen->lm(), {cafe});
    // Focusing the field before `settle()` means the places answer for that update arrives after
    // typing has begun, and that answer must not fill the field.
    ASSERT_TRUE(screen->locationField()->becomeFirstResponder());
    EXPECT_FALSE(screen->autoFillLocation());
    home.settle();
    EXPECT_EQ(screen->locationField()->text(), "");
    EXPECT_EQ(screen->location(), "");

    home.driver().type("Room 12");
    home.driver().pressReturn();
    // Return ends editing, leaving no first responder, and commits the typed name.
    EXPECT_EQ(home.app().appDelegate()->window()->firstResponder(), nullptr);
    EXPECT_EQ(screen->location(), "Room 12");
    EXPECT_FALSE(screen->autoFillLocation());
    auto stored = home.stored();
    EXPECT_EQ(stored.at(UserKeys::locationName), "Room 12");
    expectStoredPosition(stored, cafe);

    // Later updates write only the position.
    home.moveDevice(farAway);
    // Moving away and back leaves the typed name in place. The coordinates are marked dirty but
    // are not saved, because with auto-fill off an update does not save.
    home.moveDevice(cafe);
    EXPECT_EQ(screen->locationField()->text(), "Room 12");
    EXPECT_TRUE(home.currentUser()->isDirtyForKey(UserKeys::latitude));
    EXPECT_EQ(home.stored().at(UserKeys::locationName), "Room 12");
}

TEST_F(HomePlaceTest, AnEmptiedPlaceIsSavedAndHandsTheNameBackToThePlaces) {
    home.enterPlace("Room 12");
    home.driver().tap("#locationField");
    home.driver().clear();
    // Return on an empty field saves `""` as the place name and switches auto-fill back on, so the
    // next update names the café.
    home.driver().pressReturn();

    auto screen = home.home();
    EXPECT_TRUE(screen->autoFillLocation());
    EXPECT_EQ(home.stored().at(UserKeys::locationName), "");

    home.moveDevice(cafe);
    EXPECT_EQ(screen->locationField()->text(), "Bean Counter Café");
    EXPECT_EQ(home.stored().at(UserKeys::locationName), "Bean Counter Café");
}

TEST_F(HomePlaceTest, EditingThePlaceChangesItsBorderAndAttachesTheTap) {
    auto screen = home.home();
    auto field = screen->locationField();
    // Before editing, the border is the accent colour at 0.2 alpha.
    EXPECT_EQ(field->layer().borderColor(), graphics::Color::accent().withAlpha(0.2));

    home.driver().tap("#locationField");
    EXPECT_EQ(field->layer().borderWidth(), 2);
    EXPECT_EQ(field->layer().cornerRadius(), 5);
    EXPECT_EQ(field->layer().borderColor(), graphics::Color::midGrey());
    const auto& recognizers = screen->view()->gestureRecognizers();
    const std::shared_ptr<ui::GestureRecognizer> tapGesture = screen->tapGesture();
    // While editing, the screen's tap recognizer is attached to its view.
    EXPECT_NE(std::find(recognizers.begin(), recognizers.end(), tapGesture), recognizers.end());

    home.driver().type("Room 12");
    home.driver().pressReturn();
    EXPECT_EQ(field->layer().borderWidth(), 1);
    EXPECT_EQ(field->layer().borderColor(), graphics::Color::accent().withAlpha(0.2));
    // Ending the edit restores the border and removes every recognizer from the view again.
    EXPECT_TRUE(screen->view()->gestureRecognizers().empty());
}

TEST_F(HomePlaceTest, AnEmptyListOfPositionsIsIgnored) {
    home.moveDevice(cafe);
    auto screen = home.home();
    // An empty update list changes neither the coordinate nor the dirty state.
    screen->locationManagerDidUpdateLocations(screen->lm(), {});
    home.settle();
    EXPECT_EQ(screen->coord(), cafe);
    EXPECT_FALSE(home.currentUser()->isDirty());
}

// Moves within one turn of the main loop reach the screen as one update, oldest first.
TEST_F(HomePlaceTest, TheLatestOfSeveralPositionsCounts) {
    // Three positions are set without settling in between. Only the last, the café, should reach
    // the screen and the store, along with the café's name.
    auto source = home.device().positionSource();
    for (const auto& position : {farAway, campus, cafe})
        source->setLocation(position.latitude, position.longitude);
    home.settle();
    EXPECT_EQ(home.home()->coord(), cafe);
    expectStoredPosition(home.stored(), cafe);
    EXPECT_EQ(home.stored().at(UserKeys::locationName), "Bean Counter Café");
}

// After log-out the old home screen goes on, but the store takes nothing from it any more.
TEST_F(HomePlaceTest, SavesAfterLogOutChangeNothing) {
    home.enterPlace("Room 12");
    // The home screen stays alive after log-out, so it still takes the typed name and the move.
    // The store keeps the name entered before log-out and gets no coordinates.
    backend::User::logOut();
    home.driver().tap("#locationField");
    home.driver().clear();
    home.driver().type("Elsewhere");
    home.driver().pressReturn();
    home.moveDevice(farAway);
    EXPECT_EQ(home.home()->location(), "Elsewhere");
    EXPECT_EQ(home.stored().at(UserKeys::locationName), "Room 12");
    EXPECT_FALSE(home.stored().contains(UserKeys::latitude));
}

// The insertion point is drawn where the typed place ends on the screen, for the field's own centred
// text and for the other alignments.
class HomePlaceCaretTest : public ::testing::TestWithParam<graphics::TextAlignment> {};

TEST_P(HomePlaceCaretTest, TheCaretStandsAfterTheText) {
    HomeScreenFixture home;
    home.launchWithClasses({"ART 101"});
    auto field = home.home()->locationField();
    // The starting alignment is checked first, so setting the parameter below is a real change for
    // Left and Right.
    ASSERT_EQ(field->textAlignment(), graphics::TextAlignment::Center) << "as its interface file sets it";
    field->setTextAlignment(GetParam());
    home.driver().tap("#locationField");
    home.driver().type("Library");
    auto shot = home.folder() / "caret.png";
    home.driver().screenshot(shot.string());
    // The screenshot's pixel coordinates are twice the point coordinates, as the loops below use
    // `*2` and `/2.0`.
    auto image = graphics::Image::fromFile(shot, 2);
    ASSERT_TRUE(image);

    // The caret's pixels are the field's tint, the only ones of that colour on the field's middle line.
    auto tint = field->tintColor();
    auto byte = [](double component) {
        // Each colour component is scaled to a byte with rounding: 0.5 becomes 127.5, and `lround`
        // gives 128.
        return static_cast<std::uint8_t>(std::lround(component * 255));
    };
    graphics::Image::Pixel caretPixel{byte(tint.red), byte(tint.green), byte(tint.blue), 255};
    auto origin = field->convertPointToView({0, 0}, nullptr);
    auto size = field->bounds().size;
    // The pixel row through the field's vertical middle. For example, origin.y = 100 and height =
    // 40 give row (100 + 20) × 2 = 240.
    int middle = static_cast<int>((origin.y + size.height / 2) * 2);
    std::vector<double> columns;
    // Pixel columns across the field's full width are scanned, and each caret-coloured one is
    // recorded in points. A field at x = 20 and 200 wide covers pixels 40 to 439.
    for (int x = static_cast<int>(origin.x * 2); x < static_cast<int>((origin.x + size.width) * 2); ++x)
        if (image->pixelAt(x, middle) == caretPixel)
            columns.push_back(x / 2.0);
    ASSERT_FALSE(columns.empty()) << "no caret drawn";
    // A 2-point caret covers four pixel columns, such as 290 to 293, which give 145 to 146.5
    // points. That is a span of 1.5, under the 2.5 allowed.
    EXPECT_LT(columns.back() - columns.front(), 2.5) << "one caret, two points wide";

    double textWidth = graphics::TextLayout::measure("Library", field->font()).width;
    // Centred text ends half the leftover width from the right. With x = 20, width = 200 and text
    // width 50, it ends at 20 + 250 / 2 = 145. Right-aligned text ends at the field's right edge,
    // and left-aligned text ends after its own width.
    double textEnd = GetParam() == graphics::TextAlignment::Center  ? origin.x + (size.width + textWidth) / 2
                     : GetParam() == graphics::TextAlignment::Right ? origin.x + size.width
                                                                    : origin.x + textWidth;
    // At the right edge it stays inside the border that editing gives the field.
    double rightmost = origin.x + size.width - field->layer().borderWidth() - 2;
    // The caret's left edge should be one point past the text end, within one point. With the
    // example above, that is 146. A right-aligned end is capped at `rightmost`: with border width
    // 2, that is 20 + 200 − 2 − 2 = 216.
    EXPECT_NEAR(columns.front(), std::min(textEnd + 1, rightmost), 1);
}

INSTANTIATE_TEST_SUITE_P(Alignments, HomePlaceCaretTest,
                         ::testing::Values(graphics::TextAlignment::Left, graphics::TextAlignment::Center,
                                           graphics::TextAlignment::Right),
                         [](const auto& info) {
                             // Gives each instance a readable suffix. `Left` falls to `default`.
                             switch (info.param) {
                             case graphics::TextAlignment::Center:
                                 return "Centre";
                             case graphics::TextAlignment::Right:
                                 return "Right";
                             default:
                                 return "Left";
                             }
                         });

TEST(HomePlacesErrorTest, AFailedRequestIsLoggedAndTheUserSaved) {
    HomeScreenFixture home;
    auto broken = home.folder() / "broken.json";
    // A file that is not JSON makes the places lookup fail.
    std::ofstream(broken) << "this is not a places file";
    home.app().settings().setPlacesDataFile(broken);
    home.launchWithClasses({"ART 101"});

    foundation::LogCapture log;
    home.moveDevice(cafe);
    std::vector<std::string> errors;
    for (const auto& line : log.lines()) {
        // `rfind` with position 0 matches only at the start of the line, so this is a prefix test.
        if (line.rfind("Current Place error ", 0) == 0)
            errors.push_back(line);
    }
    ASSERT_EQ(errors.size(), 1u);
    // The logged line must carry an error text after the prefix.
    EXPECT_GT(errors.front().size(), std::string("Current Place error ").size());
    EXPECT_EQ(home.home()->location(), "");
    // Even when the lookup fails, the position is saved and no name is filled in.
    expectStoredPosition(home.stored(), cafe);
}

struct ChooserCase {
    const char* name;
    std::vector<places::Place> places;
    std::optional<std::string> expected;
};

// Every test place sits at the same point with the same radius. Only the name and types vary, and
// the id is derived from the name.
places::Place named(const std::string& name, std::vector<std::string> types) {
    return places::Place("id-" + name, name, std::move(types), campus, 20);
}

TEST(PlaceNameChooserTest, TakesTheFirstNamedEstablishmentOtherThanTheUniversity) {
    // The lowercase university is chosen, so the exclusion compares names exactly. A lone
    // university entry yields no name.
    const std::vector<ChooserCase> cases{
        {"none", {}, std::nullopt},
        {"first of two", {named("Café", {"establishment"}), named("Library", {"establishment"})}, "Café"},
        {"the university passed over",
         {named("Kelmar University", {"establishment"}), named("Library", {"establishment"})},
         "Library"},
        {"other types passed over",
         {named("Fremont Street", {"route"}), named("Library", {"library", "establishment"})},
         "Library"},
        {"a place without a name passed over",
         {named("", {"establishment"}), named("Library", {"establishment"})},
         "Library"},
        {"compared by value", {named("kelmar university", {"establishment"})}, "kelmar university"},
        {"only the university", {named("Kelmar University", {"university", "establishment"})}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        std::vector<places::PlaceLikelihood> likelihoods;
        for (const auto& candidate : testCase.places)
            likelihoods.emplace_back(candidate, 1.0 / static_cast<double>(testCase.places.size()));
        EXPECT_EQ(PlaceNameChooser::chooseFrom(likelihoods), testCase.expected) << testCase.name;
    }
}

} // namespace
