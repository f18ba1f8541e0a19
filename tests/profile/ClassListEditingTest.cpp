// The profile screen's class list: its buttons in and out of the edit mode, removing selected classes
// or all of them after a confirmation, and removing one by a swipe.

#include "ProfileScreenFixture.h"

#include "profile/MeViewController.h"

#include "backend/User.h"
#include "device/Device.h"
#include "device/Renderer.h"
#include "graphics/Image.h"
#include "model/LocalClassList.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using Titles = std::vector<std::string>;

// Already in alphabetical order, so tests compare against it unchanged, or with some titles
// dropped.
const Titles Four{"ART 101", "BIO 180", "CHEM 142", "CSE 142"};

class ClassListEditingTest : public ::testing::Test {
protected:
    void launchWith(const Titles& titles) { profile.launchWithClasses(titles); }

    std::shared_ptr<ui::TableView> table() { return profile.me()->tableView(); }
    std::string deleteTitle() { return profile.me()->deleteButton()->currentTitle(); }
    // In edit mode a tap toggles selection, so selecting a row that is already selected clears it.
    void select(std::initializer_list<std::size_t> rows) {
        for (auto row : rows)
            profile.driver().tapRow(row);
    }
    // Which of the four buttons show, in the order edit, delete, cancel, add.
    std::vector<bool> buttons() {
        return {profile.isVisible("editButton"), profile.isVisible("deleteButton"),
                profile.isVisible("cancelButton"), profile.isVisible("addButton")};
    }
    // Reads the whole defaults file from the device folder; if the file can't be opened the stream
    // yields an empty string.
    std::string defaultsFile() {
        std::ifstream in(profile.device().folder() / "defaults.json");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    ProfileScreenFixture profile;
};

TEST_F(ClassListEditingTest, TheListShowsTheDevicesClassesInItsOrderAndSelectsNothingOutsideEditing) {
    launchWith({"CSE 142", "ART 101"});
    EXPECT_EQ(profile.rows(), (Titles{"CSE 142", "ART 101"}));
    // Only the bottom inset is set, at 49 points.
    EXPECT_EQ(table()->contentInset(), (graphics::EdgeInsets{0, 0, 49, 0}));
    EXPECT_EQ(table()->tintColor(), graphics::Color::accent());
    EXPECT_NE(table()->tableFooterView(), nullptr);
    EXPECT_EQ(table()->cellForRowAtIndexPath({0, 0})->separatorInset(), (graphics::EdgeInsets{0, 0, 0, 0}));
    profile.driver().tapRow(0);
    // Outside the edit mode a tap leaves no row selected.
    EXPECT_TRUE(table()->indexPathsForSelectedRows().empty());
}

TEST_F(ClassListEditingTest, TheButtonsFollowTheEditModeAndTheList) {
    launchWith({"CSE 142", "ART 101"});
    // Outside editing, edit and add show; in editing, delete and cancel replace them.
    EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false, true}));
    profile.driver().tap("#editButton");
    EXPECT_TRUE(table()->isEditing());
    EXPECT_EQ(buttons(), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(deleteTitle(), "Delete All");
    profile.driver().tap("#cancelButton");
    EXPECT_FALSE(table()->isEditing());
    EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false, true}));

    // A second fixture with no classes: edit is hidden because there is nothing to edit, while add
    // still shows.
    ProfileScreenFixture empty;
    empty.launchWithClasses({});
    EXPECT_FALSE(empty.isVisible("editButton"));
    EXPECT_TRUE(empty.isVisible("addButton"));
}

TEST_F(ClassListEditingTest, TheDeleteButtonCountsSomeSelectedRowsAndSaysAllForNoneOrEvery) {
    launchWith({"ART 101", "BIO 180", "CHEM 142"});
    profile.driver().tap("#editButton");
    // With three rows, selecting two gives "Delete (2)". Selecting the third makes all three
    // selected, which reads "Delete All". Tapping all three again toggles every one off, and none
    // selected also reads "Delete All".
    select({0, 2});
    EXPECT_EQ(deleteTitle(), "Delete (2)");
    select({1});
    EXPECT_EQ(deleteTitle(), "Delete All");
    select({0, 1, 2});
    EXPECT_TRUE(table()->indexPathsForSelectedRows().empty());
    EXPECT_EQ(deleteTitle(), "Delete All");
}

// The edit mode marks every row in the slot it opens at the left: an empty grey circle, or for a
// selected row a circle filled with the table's tint and a white check.
TEST_F(ClassListEditingTest, TheEditModeDrawsASelectionMarkOnEveryRow) {
    launchWith({"ART 101", "BIO 180"});
    using Pixel = graphics::Image::Pixel;
    const Pixel white{255, 255, 255, 255};
    const Pixel ring{199, 199, 204, 255};
    const Pixel tint{128, 91, 160, 255};
    // The pixel at an offset (in points) from the middle of the row's editing slot.
    auto pixelOf = [&](const graphics::Image& screen, std::size_t row, graphics::Point offset) {
        auto cell = table()->cellForRowAtIndexPath({row, 0});
        auto slot = cell->editingControlFrame().center();
        auto point = cell->convertPointToView({slot.x + offset.x, slot.y + offset.y}, nullptr);
        return screen.pixelAt(static_cast<int>(point.x * device::Device::Scale),
                              static_cast<int>(point.y * device::Device::Scale));
    };
    // Within the smoothing of an edge.
    auto near = [](Pixel a, Pixel b) {
        auto close = [](int x, int y) {
            return std::abs(x - y) <= 4;
        };
        return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) && a.alpha == b.alpha;
    };
    // Renders the whole window at device scale, so each call captures the screen as it is at that
    // moment.
    auto render = [&] {
        return device::Renderer(device::Device::Scale).render(*profile.device().window());
    };
    // Offsets in points from the slot's centre: onRing sits on the circle's outline, middle at its
    // centre, aboveCheck inside the circle above the tick, and onCheck on the tick stroke.
    const graphics::Point onRing{-10.5, 0}, middle{0, 0}, aboveCheck{0, -7}, onCheck{-1.5, 3.5};

    auto plain = render();
    // Before editing, the point where the ring would be drawn is plain white.
    EXPECT_TRUE(near(pixelOf(*plain, 0, onRing), white)) << "no mark outside the edit mode";

    profile.driver().tap("#editButton");
    select({1});
    auto editing = render();
    struct Case {
        std::size_t row;
        graphics::Point offset;
        Pixel expected;
    };
    // Row 0 is unselected: grey ring and white centre. Row 1 is selected: tint on the ring and
    // inside the circle, white on the check.
    for (const auto& [row, offset, expected] : std::vector<Case>{{0, onRing, ring},
                                                                 {0, middle, white},
                                                                 {1, onRing, tint},
                                                                 {1, aboveCheck, tint},
                                                                 {1, onCheck, white}}) {
        SCOPED_TRACE("row " + std::to_string(row) + " at " + std::to_string(offset.x) + ", " +
                     std::to_string(offset.y));
        auto pixel = pixelOf(*editing, row, offset);
        EXPECT_TRUE(near(pixel, expected))
            << int(pixel.red) << ", " << int(pixel.green) << ", " << int(pixel.blue);
    }
}

TEST_F(ClassListEditingTest, TheConfirmationSpeaksOfOneItemOrOfSeveralAndCancelKeepsTheSelection) {
    launchWith(Four);
    profile.driver().tap("#editButton");
    // The cases run in one fixture and build on each other's selection: none, then row 1, then
    // rows 1 and 3. Zero selected rows speak of several, since no selection removes all.
    const std::pair<std::vector<std::size_t>, std::string> cases[] = {
        {{}, "Are you sure you want to remove these items?"},
        {{1}, "Are you sure you want to remove this item?"},
        {{1, 3}, "Are you sure you want to remove these items?"},
    };
    for (const auto& [rows, title] : cases) {
        SCOPED_TRACE(title);
        for (auto row : rows) {
            // Only unselected rows are tapped, because tapping a selected row would toggle it off
            // and undo the previous case's selection.
            if (!table()->cellForRowAtIndexPath({row, 0})->isSelected())
                profile.driver().tapRow(row);
        }
        profile.driver().tap("#deleteButton");
        ASSERT_TRUE(profile.driver().hasAlert());
        EXPECT_EQ(profile.driver().alertTitle(), title);
        EXPECT_EQ(profile.driver().alertMessage(), "");
        EXPECT_EQ(profile.driver().alertActions(), (std::vector<std::string>{"OK", "Cancel"}));
        auto sheet = std::dynamic_pointer_cast<ui::AlertController>(profile.me()->presentedViewController());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::ActionSheet);
        EXPECT_EQ(sheet->view()->tintColor(), graphics::Color::accent());
        // Cancel must leave edit mode, selection and rows as they were, which the next case relies
        // on.
        profile.driver().tapAlertAction("Cancel");
        EXPECT_TRUE(table()->isEditing());
        EXPECT_EQ(table()->indexPathsForSelectedRows().size(), rows.size());
        EXPECT_EQ(profile.rows(), Four);
    }
}

TEST_F(ClassListEditingTest, RemovingTheFirstAndThirdOfFourKeepsTheOthersInOrderEverywhere) {
    launchWith(Four);
    profile.driver().tap("#editButton");
    select({0, 2});
    profile.driver().tap("#deleteButton");
    profile.driver().tapAlertAction("OK");
    // Removal must agree in table rows, the device's list, the stored user record, the screen's
    // currentClasses and the defaults file, with the survivors kept in order.
    const Titles left{"BIO 180", "CSE 142"};
    EXPECT_EQ(profile.rows(), left);
    EXPECT_EQ(profile.localClasses(), left);
    EXPECT_EQ(profile.storedClasses(), left);
    EXPECT_EQ(profile.me()->currentClasses(), left);
    EXPECT_EQ(defaultsFile().find("ART 101"), std::string::npos) << "written through";
    EXPECT_FALSE(table()->isEditing());
    EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false, true}));
}

// "Delete All" with no row selected empties the device's list only; with every row selected it is a
// removal of each, which the user record takes at once.
TEST_F(ClassListEditingTest, DeleteAllWithNoRowSelectedEmptiesTheDevicesListAlone) {
    launchWith(Four);
    profile.driver().tap("#editButton");
    profile.driver().tap("#deleteButton");
    profile.driver().tapAlertAction("OK");
    EXPECT_TRUE(profile.rows().empty());
    EXPECT_EQ(profile.localClasses(), Titles{});
    // The stored record still holds all four, the user isn't dirty, and the defaults file still
    // contains the titles.
    EXPECT_EQ(profile.storedClasses(), Four);
    EXPECT_FALSE(profile.currentUser()->isDirty());
    EXPECT_NE(defaultsFile().find("ART 101"), std::string::npos) << "not written through";
    EXPECT_FALSE(table()->isEditing());
    // Only add shows, since an empty list hides edit.
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, true}));
    // The home screen's next appearance carries the empty list to the record.
    profile.driver().selectTab("Home");
    // After the Home tab appears, the stored record is empty too.
    EXPECT_EQ(profile.storedClasses(), Titles{});
}

TEST_F(ClassListEditingTest, DeleteAllWithEveryRowSelectedEmptiesTheRecordAsWell) {
    launchWith(Four);
    profile.driver().tap("#editButton");
    // Every row selected still reads "Delete All", but unlike the no-selection case it clears the
    // stored record at once.
    select({0, 1, 2, 3});
    EXPECT_EQ(deleteTitle(), "Delete All");
    profile.driver().tap("#deleteButton");
    profile.driver().tapAlertAction("OK");
    EXPECT_TRUE(profile.rows().empty());
    EXPECT_EQ(profile.localClasses(), Titles{});
    EXPECT_EQ(profile.storedClasses(), Titles{});
    EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(ClassListEditingTest, AnAppearanceWhileEditingKeepsTheModeAndTitlesTheButtonForTheClearedSelection) {
    launchWith({"ART 101", "BIO 180", "CHEM 142"});
    profile.driver().tap("#editButton");
    select({0, 1});
    EXPECT_EQ(deleteTitle(), "Delete (2)");
    // Switching tabs and back clears the selection but keeps edit mode, and the title falls back
    // to "Delete All".
    profile.driver().selectTab("Home");
    profile.driver().selectTab("Me");
    EXPECT_TRUE(table()->isEditing());
    EXPECT_TRUE(table()->indexPathsForSelectedRows().empty());
    EXPECT_EQ(deleteTitle(), "Delete All");
    // What the button says is what the confirmation removes.
    profile.driver().tap("#deleteButton");
    EXPECT_EQ(profile.driver().alertTitle(), "Are you sure you want to remove these items?");
    profile.driver().tapAlertAction("Cancel");
}

TEST_F(ClassListEditingTest, SwipingTheOnlyClassEmptiesTheListAndLeavesTheEditButton) {
    launchWith({"CSE 142"});
    // A swipe removes the row and writes through to the device's list, the record and the defaults
    // file.
    profile.driver().swipeDelete(0);
    EXPECT_TRUE(profile.rows().empty());
    EXPECT_EQ(profile.localClasses(), Titles{});
    EXPECT_EQ(profile.storedClasses(), Titles{});
    EXPECT_EQ(defaultsFile().find("CSE 142"), std::string::npos) << "written through";
    // The edit button is only hidden on the next appearance, after the Home and Me tabs are
    // switched.
    EXPECT_TRUE(profile.isVisible("editButton")) << "until the next appearance";
    profile.driver().selectTab("Home");
    profile.driver().selectTab("Me");
    EXPECT_FALSE(profile.isVisible("editButton"));
}

TEST_F(ClassListEditingTest, ASwipeRemovesItsRowFromTheMiddle) {
    launchWith(Four);
    profile.driver().swipeDelete(1);
    const Titles left{"ART 101", "CHEM 142", "CSE 142"};
    EXPECT_EQ(profile.rows(), left);
    EXPECT_EQ(profile.localClasses(), left);
    EXPECT_EQ(profile.storedClasses(), left);
}

TEST_F(ClassListEditingTest, ARemovalAtAPositionOutsideTheListRemovesNothing) {
    launchWith({"ART 101", "BIO 180"});
    auto me = profile.me();
    // IndexPath is row first: row 2 of a two-row list is past the end. The Insert style on a valid
    // row is also not a removal.
    me->tableViewCommitEditingStyleForRowAtIndexPath(table(), ui::TableViewCellEditingStyle::Delete, {2, 0});
    me->tableViewCommitEditingStyleForRowAtIndexPath(table(), ui::TableViewCellEditingStyle::Insert, {0, 0});
    // Lets any pending work run before the checks, so a late removal would still be seen.
    profile.settle();
    EXPECT_EQ(profile.rows(), (Titles{"ART 101", "BIO 180"}));
    EXPECT_EQ(profile.localClasses(), (Titles{"ART 101", "BIO 180"}));
    EXPECT_FALSE(profile.currentUser()->isDirty());
}

} // namespace
