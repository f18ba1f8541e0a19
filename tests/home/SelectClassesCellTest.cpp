/*
 * Checks the class-list row cells outside the home screen. A small app delegate launches a window
 * whose root is RowsScreen, a table controller that serves rows the way the home screen does.
 * Tests set rows with show, reach cells through cellAt and compare each active cell with one of
 * two fixed looks: grey when the status is empty and accent when it holds anything. SetUp
 * registers the host delegate under the name that device.launch is then given, so registration has
 * to come first.
 */
#include "home/SelectClassesSelectedWithTextFieldTableViewCell.h"
#include "home/SelectClassesTableViewCellSelected.h"
#include "home/SelectClassesTableViewCellUnselected.h"
#include "widgets/MultiLineFieldTextView.h"

#include "device/Device.h"
#include "device/Driver.h"
#include "foundation/ClassRegistry.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "shell/ApplicationClasses.h"
#include "support/AppTemporaryFolder.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/InterfaceLoader.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using graphics::Color;

namespace {

// Each identifier also names the interface file its cell is loaded from; only the inactive one is
// registered with the table, so dequeuing an active cell can return null.
const std::string ActiveIdentifier = "SelectClassesSelectedWithTextFieldTableViewCell";
const std::string InactiveIdentifier = "SelectClassesTableViewCellUnselected";

struct Row {
    std::string title;
    // A status that is present, even empty, makes the row active.
    std::optional<std::string> status; // none: an inactive class
};

// A screen of class rows served the way the home screen serves them: inactive rows from the registered
// interface file, active rows dequeued or else loaded from theirs with the screen as owner.
class RowsScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The constructor is private, so every RowsScreen is owned by a shared_ptr, which the
    // shared_from_this calls in loadView require.
    static std::shared_ptr<RowsScreen> create() { return std::shared_ptr<RowsScreen>(new RowsScreen()); }

    // A screen-sized table with the inactive cell file registered under its identifier and this
    // screen as both data source and delegate.
    void loadView() override {
        auto table = ui::TableView::create(ui::Screen::main().bounds());
        table->registerNibForCellReuseIdentifier(InactiveIdentifier, InactiveIdentifier);
        table->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
        table->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(shared_from_this()));
        m_table = table;
        setView(table);
    }

    std::shared_ptr<ui::TableView> table() { return m_table; }
    // Replaces every row and reloads, so cells already on screen are reused for the new rows.
    void showRows(std::vector<Row> rows) {
        m_rows = std::move(rows);
        m_table->reloadData();
    }
    // Lays out first so that visible cells exist; the result is null for a row that is not on
    // screen or whose cell is of another type.
    template <typename Cell>
    std::shared_ptr<Cell> cellAt(std::size_t row) {
        m_table->layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(m_table->cellForRowAtIndexPath({row, 0}));
    }
    const std::vector<std::size_t>& tappedRows() const { return m_tapped; }

    // One section, one row per stored Row.
    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>&, std::size_t) override {
        return m_rows.size();
    }
    std::shared_ptr<ui::TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& table,
                                   const ui::IndexPath& indexPath) override {
        const auto& row = m_rows.at(indexPath.row());
        // An inactive row is always dequeued from the registered file and configured with the
        // title only.
        if (!row.status) {
            auto cell = std::dynamic_pointer_cast<SelectClassesTableViewCellUnselected>(
                table->dequeueReusableCellWithIdentifier(InactiveIdentifier));
            cell->configureCell(row.title);
            return cell;
        }
        auto cell = std::dynamic_pointer_cast<SelectClassesSelectedWithTextFieldTableViewCell>(
            table->dequeueReusableCellWithIdentifier(ActiveIdentifier));
        // With no active cell to reuse, one is loaded from its file with this screen as owner, and
        // the first loaded object is taken as the cell.
        if (!cell) {
            auto objects = ui::InterfaceLoader::loadNamed(ActiveIdentifier, sharedAs<ui::Responder>());
            cell = std::dynamic_pointer_cast<SelectClassesSelectedWithTextFieldTableViewCell>(objects.at(0));
        }
        // The row index passed here becomes the status field's tag.
        cell->configureCellWithStatusWithIndex(row.title, *row.status, indexPath.row());
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                            const ui::IndexPath&) override {
        // Every row has the same fixed height of 87.
        return 87;
    }
    void tableViewDidSelectRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                          const ui::IndexPath& indexPath) override {
        // Taps are only recorded, in order, for the tests to read.
        m_tapped.push_back(indexPath.row());
    }

private:
    RowsScreen() = default;

    // Set in loadView; the other members use it.
    std::shared_ptr<ui::TableView> m_table;
    std::vector<Row> m_rows;
    std::vector<std::size_t> m_tapped;
};

// At launch it builds a screen-sized window with a new RowsScreen as root and makes it visible,
// which is all the cell tests need.
class RowsHostDelegate : public ui::Responder, public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<ui::Application>&,
                                                  const ui::LaunchOptions&) override {
        m_window = ui::Window::create(ui::Screen::main().bounds());
        m_screen = RowsScreen::create();
        m_window->setRootViewController(m_screen);
        m_window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<RowsScreen> screen() const { return m_screen; }

private:
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<RowsScreen> m_screen;
};

// Every element of an active row's look, as configuring it sets them.
struct Look {
    // The disclosure image's name.
    std::string image;
    Color title;
    // Whether the deactivate button is shown and enabled.
    bool buttonShown;
    // The background of the activity indicator view.
    Color indicator;
    // The status field's border colour.
    Color border;
};

const Look GreyLook{"Disclosure-Gray.png", Color::midGrey(), false, Color::lightGrey(), Color::midGrey()};
// The border uses the accent at 0.2 alpha, not the full accent.
const Look AccentLook{"Disclosure-Purple.png", Color::accent(), true, Color::accent(),
                      Color::accent().withAlpha(0.2)};

// Comparing PNG data with the named image catches a right name showing the wrong picture; the
// button's hidden and enabled states are both tied to buttonShown.
void expectLook(const SelectClassesSelectedWithTextFieldTableViewCell& cell, const Look& look) {
    auto disclosure = cell.disclosureView();
    EXPECT_EQ(disclosure->imageName(), look.image);
    ASSERT_TRUE(disclosure->image());
    EXPECT_EQ(disclosure->image()->pngData(), graphics::Image::named(look.image)->pngData());
    EXPECT_EQ(cell.classLabel()->textColor(), look.title);
    EXPECT_EQ(cell.activeButton()->isHidden(), !look.buttonShown);
    EXPECT_EQ(cell.activeButton()->isEnabled(), look.buttonShown);
    EXPECT_EQ(cell.activeView()->backgroundColor(), look.indicator);
    EXPECT_EQ(cell.statusLabel()->layer().borderColor(), look.border);
}

class SelectClassesCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerApplicationClasses();
        foundation::ClassRegistry::shared().registerClass(
            "RowsHostDelegate", [](const nlohmann::json&) { return std::make_shared<RowsHostDelegate>(); });
        device.launch("RowsHostDelegate");
    }

    std::shared_ptr<RowsScreen> screen() {
        return ui::Application::shared()->delegateAs<RowsHostDelegate>()->screen();
    }
    void show(std::vector<Row> rows) {
        screen()->showRows(std::move(rows));
        device.settle();
    }
    std::shared_ptr<SelectClassesSelectedWithTextFieldTableViewCell> activeCell(std::size_t row) {
        return screen()->cellAt<SelectClassesSelectedWithTextFieldTableViewCell>(row);
    }
    std::shared_ptr<SelectClassesTableViewCellUnselected> inactiveCell(std::size_t row) {
        return screen()->cellAt<SelectClassesTableViewCellUnselected>(row);
    }
    device::Driver& driver() { return device.driver(); }

    // Declared before device, so it is constructed first and the device's folder path inside it is
    // available when the device is built.
    AppTemporaryFolder folder;
    device::Device device{folder / "device"};
};

// The status sequence "", " ", a sentence, "" checks the switch both ways and shows that a single
// space already counts as a status.
TEST_F(SelectClassesCellTest, ActiveRowIsGreyWithoutAStatusAndAccentWithAnyStatusAndBackAgain) {
    show({{"CS 106B", ""}});
    auto cell = activeCell(0);
    ASSERT_TRUE(cell);
    auto field = cell->statusLabel();
    // The home screen thickens the border while editing; configuring leaves the width alone.
    field->layer().setBorderWidth(2);

    struct Case {
        std::string status;
        const Look& look;
    };
    for (const auto& [status, look] :
         {Case{"", GreyLook}, Case{" ", AccentLook}, Case{"Finished everything but problem 7", AccentLook},
          Case{"", GreyLook}}) {
        // Each iteration reconfigures the same cell, so any state left by the previous status
        // would show up here.
        SCOPED_TRACE("status \"" + status + "\"");
        cell->configureCellWithStatusWithIndex("CS 106B", status, 0);
        expectLook(*cell, look);
        EXPECT_EQ(cell->classLabel()->text(), "CS 106B");
        EXPECT_EQ(field->text(), status);
        // The placeholder is visible exactly when the status is empty.
        EXPECT_EQ(field->isPlaceholderLabelVisible(), status.empty());
        EXPECT_EQ(field->placeholderLabel()->text(), "eg Finished everything but problem 7");
        // The field keeps a top inset of −4 under every status.
        EXPECT_EQ(field->contentInset(), (graphics::EdgeInsets{-4, 0, 0, 0}));
        EXPECT_EQ(field->layer().borderWidth(), 2);
        EXPECT_EQ(field->layer().cornerRadius(), 8);
    }
}

TEST_F(SelectClassesCellTest, ActiveRowsOnScreenShowTheirStatusAndLook) {
    show({{"Chem 31A", "Library, 2nd floor"}, {"Math 51", ""}});
    // The row with a status takes the accent look and the one without takes the grey look.
    expectLook(*activeCell(0), AccentLook);
    expectLook(*activeCell(1), GreyLook);
    driver().expect("Chem 31A");
    driver().expect("Library, 2nd floor");
    driver().expect("eg Finished everything but problem 7");
    // The deactivate button is there to tap only on the row with a status.
    auto buttons = 0;
    for (const auto& element : driver().visibleElements())
        buttons += element.accessibilityLabel == "Deactivate";
    EXPECT_EQ(buttons, 1);
}

// The status field's tag is whatever index the latest configure call passed, not something fixed
// when the cell was made.
TEST_F(SelectClassesCellTest, StatusFieldTagFollowsTheLatestIndex) {
    show({{"Chem 31A", "Reading"}, {"Math 51", ""}, {"Phys 41", "Problem set"}});
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_EQ(activeCell(row)->statusLabel()->tag(), static_cast<int>(row));

    // Reused rows take the tag and look of their new place.
    show({{"Phys 41", ""}, {"Chem 31A", "Reading"}});
    // getName returns the title the cell was last configured with.
    EXPECT_EQ(activeCell(0)->getName(), "Phys 41");
    EXPECT_EQ(activeCell(0)->statusLabel()->tag(), 0);
    expectLook(*activeCell(0), GreyLook);
    EXPECT_EQ(activeCell(1)->statusLabel()->tag(), 1);

    auto cell = activeCell(1);
    // The tag takes any passed index, even one past the last row.
    cell->configureCellWithStatusWithIndex("Chem 31A", "Reading", 7);
    EXPECT_EQ(cell->statusLabel()->tag(), 7);
    cell->configureCellWithStatusWithIndex("Chem 31A", "Reading", 0);
    EXPECT_EQ(cell->statusLabel()->tag(), 0);
}

// getName returns the stored title in full, for both kinds of row and for non-ASCII text.
TEST_F(SelectClassesCellTest, GetNameIsTheWholeTitleForActiveAndInactiveRows) {
    const std::string longTitle =
        "Introduction to Probability for Computer Scientists and Engineers (CS 109)";
    show({{longTitle, std::nullopt}, {longTitle, "Midterm review"}, {"Ünïcode 101 — ü", std::nullopt}});
    EXPECT_EQ(inactiveCell(0)->getName(), longTitle);
    EXPECT_EQ(activeCell(1)->getName(), longTitle);
    EXPECT_EQ(inactiveCell(2)->getName(), "Ünïcode 101 — ü");
    // The label cuts it on screen; the stored text stays whole.
    auto label = inactiveCell(0)->classLabel();
    // The text's unbounded fitting width exceeds the label's frame, so the label shows it cut
    // while getName still returns all of it.
    EXPECT_GT(label->sizeThatFits({1e9, 1e9}).width, label->frame().width());
}

TEST_F(SelectClassesCellTest, InactiveRowShowsTheTitleAndNeverTakesTheSelectedLook) {
    show({{"Math 51", std::nullopt}, {"Chem 31A", "Reading"}});
    auto inactive = inactiveCell(0);
    ASSERT_TRUE(inactive);
    EXPECT_EQ(inactive->classLabel()->text(), "Math 51");
    driver().expect("Math 51");

    // The tap reaches the delegate and the table marks the row selected, yet the inactive cell
    // itself does not take the selected state.
    driver().tapRow(0);
    EXPECT_EQ(screen()->tappedRows(), (std::vector<std::size_t>{0}));
    EXPECT_EQ(screen()->table()->indexPathForSelectedRow(), ui::IndexPath(0, 0));
    EXPECT_FALSE(inactiveCell(0)->isSelected());

    // An active row takes the base cell's selected look as usual.
    screen()->table()->selectRowAtIndexPathAnimatedScrollPosition(ui::IndexPath(1, 0), false,
                                                                  ui::TableViewScrollPosition::None);
    EXPECT_TRUE(activeCell(1)->isSelected());
}

TEST_F(SelectClassesCellTest, TypingIntoTheActiveRowsStatusFieldHidesItsPlaceholder) {
    show({{"Math 51", ""}});
    auto field = activeCell(0)->statusLabel();
    // The field is reached by its identifier, and the tap makes it the first responder.
    driver().tap("#statusLabel");
    EXPECT_TRUE(field->isFirstResponder());
    driver().type("Problem 7");
    EXPECT_EQ(field->text(), "Problem 7");
    // Typed text hides the placeholder just as configured text does.
    EXPECT_FALSE(field->isPlaceholderLabelVisible());
}

TEST_F(SelectClassesCellTest, PlainStatusRowShowsTitleAndStatusAndTouchesNothingElse) {
    // Loaded with no owner, since this cell is only configured and read.
    auto objects = ui::InterfaceLoader::loadNamed("SelectClassesTableViewCellSelected", nullptr);
    auto cell = std::dynamic_pointer_cast<SelectClassesTableViewCellSelected>(objects.at(0));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->activeButton() && cell->classLabel() && cell->statusLabel());
    // The colours from the file are saved first, so each configure can be checked to leave them
    // unchanged.
    auto titleColor = cell->classLabel()->textColor();
    auto statusColor = cell->statusLabel()->textColor();
    auto buttonColor = cell->activeButton()->backgroundColor();

    struct Case {
        std::string title;
        std::string status;
    };
    for (const auto& [title, status] : {Case{"Chem 31A", "Library"}, Case{"Math 51", ""}}) {
        // Configuring this cell sets only the title and the status text; the colours and the
        // button stay as loaded, even for an empty status.
        cell->configureCellWithStatus(title, status);
        EXPECT_EQ(cell->getName(), title);
        EXPECT_EQ(cell->statusLabel()->text(), status);
        EXPECT_EQ(cell->classLabel()->textColor(), titleColor);
        EXPECT_EQ(cell->statusLabel()->textColor(), statusColor);
        EXPECT_EQ(cell->activeButton()->backgroundColor(), buttonColor);
        EXPECT_FALSE(cell->activeButton()->isHidden());
        EXPECT_TRUE(cell->activeButton()->isEnabled());
    }
}

} // namespace
