// Activating a class on the home screen and editing its status: the row that turns into a field, the
// commit that publishes the class and its status, the one-time notice, the length limit and the
// return key, a changed or cleared status, and taps while editing.

#include "HomeScreenFixture.h"
#include "support/CaretLine.h"
#include "support/RepeatedText.h"

#include "home/EnrolledClass.h"
#include "home/SelectClassesSelectedWithTextFieldTableViewCell.h"
#include "home/SelectClassesTableViewCellUnselected.h"
#include "home/SelectClassesViewController.h"
#include "widgets/MultiLineFieldTextView.h"

#include "backend/User.h"
#include "model/UserKeys.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using ActiveCell = SelectClassesSelectedWithTextFieldTableViewCell;
using InactiveCell = SelectClassesTableViewCellUnselected;
using Json = nlohmann::json;

// Exercises activation and status editing on the home screen. Tapping an inactive row turns it
// into an editable status field, and committing with return publishes the class and its status
// together; an empty or cleared status makes the row inactive again. The fixture's SetUp launches
// three classes and enters a place so that rows can be activated. Tests then type through the
// driver or insert text straight into the edited field, whose insertText result tells whether the
// change was accepted. This helper reports whether the screen's tap gesture is attached to its
// root view, which the tests expect during editing and not after the commit.
bool tapGestureAttached(SelectClassesViewController& screen) {
    const auto& recognizers = screen.view()->gestureRecognizers();
    return std::find(recognizers.begin(), recognizers.end(), screen.tapGesture()) != recognizers.end();
}

class SelectClassesStatusTest : public ::testing::Test {
protected:
    // The place is entered up front, because rows tapped without one only raise an alert.
    void SetUp() override {
        home.launchWithClasses({"ART 101", "BIO 180", "CSE 142"});
        home.enterPlace("Halvorsen Library");
    }

    // Reads one key of what the backend holds. nlohmann's at() throws if the key was never stored.
    Json published(const char* key) { return home.stored().at(key); }

    HomeScreenFixture home;
};

TEST_F(SelectClassesStatusTest, ActivationOpensTheStatusAndTheCommitPublishesItInOneSave) {
    auto screen = home.home();
    // tapRow on an inactive row activates it and opens its status for editing at once.
    home.driver().tapRow(1);

    // Active but not yet published: the row edits its empty status in the grey look.
    auto record = screen->classInfo().at("BIO 180");
    EXPECT_TRUE(record->active());
    EXPECT_EQ(screen->activeClasses(), 1u);
    EXPECT_EQ(screen->editCellIndex(), 1);
    auto cell = home.cellAt<ActiveCell>(1);
    ASSERT_NE(cell, nullptr);
    auto field = home.editedStatusField();
    ASSERT_EQ(field, cell->statusLabel());
    EXPECT_EQ(field->tag(), 1);
    EXPECT_TRUE(field->isPlaceholderLabelVisible());
    EXPECT_EQ(field->layer().borderColor(), graphics::Color::midGrey());
    EXPECT_EQ(field->layer().borderWidth(), 2);
    EXPECT_TRUE(tapGestureAttached(*screen));
    EXPECT_TRUE(cell->activeButton()->isHidden());
    EXPECT_EQ(published(UserKeys::activeClasses), Json::array());
    // While editing, the bottom inset is the table's height less 73. After the commit it must be
    // 109.
    EXPECT_EQ(screen->tableView()->contentInset().bottom, screen->tableView()->frame().height() - 73);

    // Nothing is published until return commits the typed status.
    home.driver().type("problem set 3");
    home.driver().pressReturn();

    EXPECT_EQ(home.editedStatusField(), nullptr);
    EXPECT_EQ(screen->editCellIndex(), -1);
    EXPECT_FALSE(tapGestureAttached(*screen));
    EXPECT_EQ(screen->tableView()->contentInset(), (graphics::EdgeInsets{0, 0, 109, 0}));
    EXPECT_EQ(record->status(), "problem set 3");
    EXPECT_EQ(screen->activeClassesArr(), std::vector<std::string>{"BIO 180"});
    EXPECT_EQ(screen->statuses(), std::vector<std::string>{"problem set 3"});
    EXPECT_EQ(published(UserKeys::activeClasses), Json::array({"BIO 180"}));
    EXPECT_EQ(published(UserKeys::statuses), Json::array({"problem set 3"}));
    // The class and its status went up in the same save, so no key is left unsaved.
    EXPECT_FALSE(home.currentUser()->isDirty());
    cell = home.cellAt<ActiveCell>(1);
    ASSERT_NE(cell, nullptr);
    // After the commit, the row's button shows again and the field loses its border.
    EXPECT_FALSE(cell->activeButton()->isHidden());
    EXPECT_EQ(cell->statusLabel()->layer().borderWidth(), 0);
    home.driver().expect("problem set 3");
}

TEST_F(SelectClassesStatusTest, AnEmptyStatusPutsTheRowBackAndPublishesNothing) {
    auto screen = home.home();
    home.driver().tapRow(0);
    // Return with nothing typed commits an empty status, and that undoes the activation.
    home.driver().pressReturn();

    EXPECT_FALSE(screen->classInfo().at("ART 101")->active());
    EXPECT_EQ(screen->activeClasses(), 0u);
    EXPECT_NE(home.cellAt<InactiveCell>(0), nullptr);
    EXPECT_TRUE(screen->activeClassesArr().empty());
    EXPECT_EQ(published(UserKeys::activeClasses), Json::array());
    EXPECT_FALSE(home.currentUser()->isDirty());
}

TEST_F(SelectClassesStatusTest, ANewStatusForAPublishedClassReplacesItInPlace) {
    home.activate(0, "sketching");
    home.activate(1, "cells");
    home.activate(2, "loops");
    ASSERT_EQ(published(UserKeys::activeClasses), Json::array({"ART 101", "BIO 180", "CSE 142"}));

    // Tapping into the field of an active row edits it without scrolling anything.
    home.driver().tap("cells");
    ASSERT_NE(home.editedStatusField(), nullptr);
    // Tapping the field of a published row starts editing but leaves editCellIndex at -1.
    EXPECT_EQ(home.home()->editCellIndex(), -1);
    home.driver().clear();
    home.driver().type("mitosis");
    home.driver().pressReturn();

    // The class keeps its position, and only the status at its index changes.
    EXPECT_EQ(published(UserKeys::activeClasses), Json::array({"ART 101", "BIO 180", "CSE 142"}));
    EXPECT_EQ(published(UserKeys::statuses), Json::array({"sketching", "mitosis", "loops"}));
    EXPECT_EQ(home.home()->activeClasses(), 3u);
}

TEST_F(SelectClassesStatusTest, AClearedStatusMakesTheRowInactiveAndTheListsWaitForTheNextAppearance) {
    home.activate(0, "sketching");
    home.activate(1, "cells");

    home.driver().tap("sketching");
    home.driver().clear();
    // Clearing a published status and pressing return makes ART 101 inactive on the screen. It
    // stays in both lists until the screen next appears.
    home.driver().pressReturn();

    auto screen = home.home();
    EXPECT_NE(home.cellAt<InactiveCell>(0), nullptr);
    EXPECT_FALSE(screen->classInfo().at("ART 101")->active());
    EXPECT_EQ(screen->activeClasses(), 1u);
    EXPECT_EQ(screen->activeClassesArr(), (std::vector<std::string>{"ART 101", "BIO 180"}));
    EXPECT_EQ(published(UserKeys::activeClasses), Json::array({"ART 101", "BIO 180"}));

    home.driver().selectTab("Messages");
    home.driver().selectTab("Home");
    // After the next appearance only BIO 180 and its status remain.
    EXPECT_EQ(published(UserKeys::activeClasses), Json::array({"BIO 180"}));
    EXPECT_EQ(published(UserKeys::statuses), Json::array({"cells"}));
}

TEST_F(SelectClassesStatusTest, TheReturnKeyEndsEditingAndInsertsNothing) {
    home.driver().tapRow(2);
    // The typed newline acts as return: it ends editing, and the newline is not part of the
    // published status.
    home.driver().type("loops\n");
    EXPECT_EQ(home.editedStatusField(), nullptr);
    EXPECT_EQ(published(UserKeys::statuses), Json::array({"loops"}));

    // A pasted text holding a newline is a change like any other.
    home.driver().tap("loops");
    auto field = home.editedStatusField();
    ASSERT_NE(field, nullptr);
    // Inserted directly, a newline is accepted as ordinary text.
    EXPECT_TRUE(field->insertText("\nand arrays"));
    EXPECT_EQ(field->text(), "loops\nand arrays");
}

// While a field is edited, a tap on a row only ends the editing: the row is not selected.
TEST_F(SelectClassesStatusTest, ATapOnAnotherRowWhileEditingOnlyEndsTheEditing) {
    home.driver().tapRow(0);
    home.driver().type("sketching");
    // This tap commits sketching, but it does not activate BIO 180.
    home.driver().tapRow(1);
    EXPECT_EQ(home.editedStatusField(), nullptr);
    EXPECT_FALSE(home.home()->classInfo().at("BIO 180")->active());
    EXPECT_EQ(published(UserKeys::activeClasses), Json::array({"ART 101"}));

    home.driver().tap("#locationField");
    home.driver().clear();
    home.driver().type("Room 12");
    // While the place field is edited, a row tap ends the editing and commits the new place. It
    // activates nothing and raises no place alert.
    home.driver().tapRow(2);
    EXPECT_FALSE(home.app().appDelegate()->window()->firstResponder());
    EXPECT_FALSE(home.home()->classInfo().at("CSE 142")->active());
    EXPECT_FALSE(home.driver().hasAlert());
    EXPECT_EQ(published(UserKeys::locationName), "Room 12");
}

// One length-limit case: the text before the change, the range replaced, the text inserted, and
// whether the change must be accepted.
struct LengthCase {
    const char* name;
    std::string before;
    ui::TextRange selection;
    std::string inserted;
    bool accepted;
};

// The limit counts UTF-16 units of the text as it would be after the change.
// The table reaches under the tab bar: the bottom inset it had before the edit must come back, or its
// last rows can no longer be scrolled out from under the bar.
TEST(SelectClassesStatusInsetTest, AfterAStatusEditTheLastOfEightRowsCanStillBeTapped) {
    // A local fixture is used because this test needs eight classes instead of SetUp's three.
    HomeScreenFixture home;
    home.launchWithClasses(
        {"ART 101", "BIO 180", "CHEM 142", "CSE 142", "ECON 200", "HIST 111", "MATH 124", "PHYS 121"});
    home.enterPlace("Halvorsen Library");
    home.activate(0, "sketching");
    auto screen = home.home();
    EXPECT_EQ(screen->tableView()->contentInset(), (graphics::EdgeInsets{0, 0, 109, 0}));

    // Row 7 is the last row. The tap must reach it and start editing it.
    home.driver().tapRow(7);

    EXPECT_EQ(screen->editCellIndex(), 7);
    EXPECT_TRUE(screen->classInfo().at("PHYS 121")->active());
    EXPECT_NE(home.editedStatusField(), nullptr);
}

TEST_F(SelectClassesStatusTest, AStatusHoldsFortyUtf16Units) {
    const std::string grin = "\xF0\x9F\x98\x80"; // one emoji, two UTF-16 units
    // In "paste over a selection, one more", 5 of 40 letters are replaced by 6 characters, giving
    // 41 units, so the change is refused. Twenty emoji already fill 40 units, so even one more
    // letter is refused.
    const std::vector<LengthCase> cases{
        {"fortieth letter", repeated("a", 39), {39, 0}, "b", true},
        {"forty-first letter", repeated("a", 40), {40, 0}, "b", false},
        {"emoji as units 39 and 40", repeated("a", 38), {38, 0}, grin, true},
        {"emoji as units 40 and 41", repeated("a", 39), {39, 0}, grin, false},
        {"twenty emoji then a letter", repeated(grin, 20), {40, 0}, "a", false},
        {"paste over a selection, same length", repeated("a", 40), {10, 5}, "12345", true},
        {"paste over a selection, one more", repeated("a", 40), {10, 5}, "123456", false},
        {"paste at the end up to the limit", repeated("a", 30), {30, 0}, "0123456789", true},
        {"paste at the end past the limit", repeated("a", 30), {30, 0}, "0123456789X", false},
    };
    home.driver().tapRow(0);
    auto field = home.editedStatusField();
    ASSERT_NE(field, nullptr);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case starts from an empty field, and its starting text must itself be accepted.
        home.driver().clear();
        ASSERT_TRUE(field->insertText(testCase.before));
        field->setSelectedRange(testCase.selection);
        EXPECT_EQ(field->insertText(testCase.inserted), testCase.accepted);
        // A refused change must leave the text exactly as it was.
        if (!testCase.accepted) {
            EXPECT_EQ(field->text(), testCase.before);
        }
    }

    // Typed one key at a time, the 41st character is dropped.
    home.driver().clear();
    // Of 41 typed keys the last is dropped, and the 40 that remain are what gets published.
    home.driver().type(repeated("x", 41));
    EXPECT_EQ(field->text(), repeated("x", 40));
    home.driver().pressReturn();
    EXPECT_EQ(published(UserKeys::statuses), Json::array({repeated("x", 40)}));
}

TEST_F(SelectClassesStatusTest, AStatusOnTwoLinesStaysWhollyShownWhileTyped) {
    home.driver().tapRow(0);
    auto field = home.editedStatusField();
    ASSERT_NE(field, nullptr);
    // Forty wide letters, the longest a status gets: two lines, the caret on the second.
    const std::string status = "WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWW";
    home.driver().type(status);
    // The caret's line must be visible, while the offset check keeps the first line from scrolling
    // off the top.
    EXPECT_TRUE(caretLineIsShown(*field));
    EXPECT_LE(field->contentOffset().y, field->textContainerInset().top) << "the first line stays whole";
    home.driver().pressReturn();
    EXPECT_EQ(published(UserKeys::statuses), Json::array({status})) << "only what is shown scrolls";
}

TEST_F(SelectClassesStatusTest, IsAcceptableTextLengthBelowFortyOne) {
    auto screen = home.home();
    // The limit includes 40. Both 41 and the largest 64-bit length are refused.
    EXPECT_TRUE(screen->isAcceptableTextLength(0));
    EXPECT_TRUE(screen->isAcceptableTextLength(40));
    EXPECT_FALSE(screen->isAcceptableTextLength(41));
    EXPECT_FALSE(screen->isAcceptableTextLength(UINT64_MAX));
}

// The notice depends on the account's "hasPreviouslyActivated": shown once for a stored false, never
// for true or an account without the key.
class HeadsUpTest : public ::testing::TestWithParam<std::optional<bool>> {
protected:
    HomeScreenFixture home;
};

TEST_P(HeadsUpTest, TheNoticeComesOnlyForAStoredFalse) {
    // A parameter with no value leaves the key out of the account altogether.
    std::map<std::string, backend::Value> values;
    if (GetParam())
        values.emplace(UserKeys::hasPreviouslyActivated, *GetParam());
    home.launchWithClasses({"ART 101", "BIO 180"}, values);
    home.enterPlace("Halvorsen Library");

    home.activate(0, "sketching");
    // Comparing an empty optional with false yields false, so only a stored false expects the
    // notice.
    bool expected = GetParam() == false;
    ASSERT_EQ(home.driver().hasAlert(), expected);
    if (expected) {
        EXPECT_EQ(home.driver().alertTitle(), "Heads Up!");
        EXPECT_EQ(home.driver().alertMessage(), "You and your status are now visible to other Tavrins in ART "
                                                "101, as indicated by a purple check!");
        EXPECT_EQ(home.driver().alertActions(), std::vector<std::string>{"Got it!"});
        home.driver().tapAlertAction("Got it!");
    }
    auto stored = home.stored();
    if (GetParam())
        EXPECT_EQ(stored.at(UserKeys::hasPreviouslyActivated), GetParam() == false ? true : *GetParam());
    else
        EXPECT_FALSE(stored.contains(UserKeys::hasPreviouslyActivated));
    EXPECT_EQ(stored.at(UserKeys::activeClasses), Json::array({"ART 101"}));

    // A second activation never raises the notice, even in the case where the first one did.
    home.activate(1, "cells");
    EXPECT_FALSE(home.driver().hasAlert());
}

INSTANTIATE_TEST_SUITE_P(StoredValue, HeadsUpTest,
                         ::testing::Values(std::optional<bool>(false), std::optional<bool>(true),
                                           std::nullopt),
                         [](const auto& info) {
                             // The suffix names the stored value of the case: absent, true or
                             // false.
                             return !info.param ? std::string("Absent") : *info.param ? "True" : "False";
                         });

} // namespace
