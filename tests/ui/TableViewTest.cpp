/*
 * Exercises the table view through ListScreen and the device driver: which rows it asks for, row
 * and header geometry, cell reuse, row heights, scrolling against content insets, selection,
 * swipe-to-delete, batched updates and tables loaded from interface files. TableViewTest launches
 * one screen per test with show. It reads back the rows the table asked for with requested, and
 * what the driver sees with visibleTexts. Geometry checks rely on a 375 by 667 point screen and 44
 * point default rows. Tests that write interface files add a temporary search folder to
 * InterfaceLoader and remove it afterwards.
 */
#include "TableTestScreens.h"
#include "device/DriverError.h"
#include "foundation/ClassRegistry.h"
#include "support/AppTemporaryFolder.h"
#include "support/DeviceFixture.h"
#include "support/HostApplication.h"
#include "ui/Button.h"
#include "ui/Coder.h"
#include "ui/InterfaceLoader.h"
#include "ui/OutletTable.h"
#include "ui/SearchBar.h"
#include "ui/TableViewHeaderFooterView.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

namespace {

using ui::IndexPath;

class TableViewTest : public ::testing::Test {
protected:
    DeviceFixture fixture;

    // Launching loads the view, so fields set on the screen before this call are in place when the
    // table is built.
    std::shared_ptr<ListScreen> show(std::shared_ptr<ListScreen> screen) {
        HostApplication::launch(fixture, screen);
        return screen;
    }

    // Lists index paths in the map's order, section by section; each appears once however often it
    // was requested.
    static std::vector<IndexPath> requested(const ListScreen& screen) {
        std::vector<IndexPath> rows;
        for (const auto& [indexPath, count] : screen.cellRequests)
            rows.push_back(indexPath);
        return rows;
    }

    // Matches kind exactly, such as "cell" or "header", and keeps the driver's order of visible
    // elements.
    std::vector<std::string> visibleTexts(const std::string& kind) {
        std::vector<std::string> texts;
        for (const auto& element : fixture.driver().visibleElements()) {
            if (element.kind == kind)
                texts.push_back(element.text);
        }
        return texts;
    }
};

// The range is inclusive: rowsOf(2, 0, 3) gives rows 0 to 3 of section 2. IndexPath takes the row
// first and the section second.
std::vector<IndexPath> rowsOf(std::size_t section, std::size_t first, std::size_t last) {
    std::vector<IndexPath> rows;
    for (std::size_t row = first; row <= last; ++row)
        rows.emplace_back(row, section);
    return rows;
}

TEST_F(TableViewTest, SectionsShowTheirHeadersAndOnlyTheVisibleRowsAreAskedFor) {
    auto screen = ListScreen::create({rowsNamed("A", 5), rowsNamed("B", 5), rowsNamed("C", 40)});
    screen->titles[0] = "Alpha";
    screen->headerViews[1] = [] {
        auto header = ui::View::create();
        auto label = ui::Label::create({8, 4, 320, 20});
        label->setText("Custom Bravo");
        header->addSubview(label);
        return header;
    };
    show(screen);
    auto table = screen->table;

    // A title or a header view gives the default 28 points; a section with neither has no header.
    EXPECT_EQ(table->rectForHeaderInSection(0), graphics::Rect(0, 0, 375, 28));
    // Section 1's header follows section 0's 28-point header and five 44-point rows: 28 + 5 × 44 =
    // 248.
    EXPECT_EQ(table->rectForHeaderInSection(1), graphics::Rect(0, 248, 375, 28));
    EXPECT_EQ(table->rectForHeaderInSection(2).height(), 0);
    // Section 2 has no header, so its row 0 starts where section 1 ends: 248 + 28 + 220 = 496.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), graphics::Rect(0, 496, 375, 44));

    // 667 points show both short sections and the first four rows of the third, each asked for once.
    auto visible = rowsOf(0, 0, 4);
    // Section 2's row 3 spans 628 to 672, so it is the last row that touches the 667-point screen.
    for (const auto& rows : {rowsOf(1, 0, 4), rowsOf(2, 0, 3)})
        visible.insert(visible.end(), rows.begin(), rows.end());
    EXPECT_EQ(requested(*screen), visible);
    EXPECT_EQ(table->indexPathsForVisibleRows(), visible);
    for (const auto& [indexPath, count] : screen->cellRequests)
        EXPECT_EQ(count, 1) << indexPath.description();
    EXPECT_TRUE(table->cellForRowAtIndexPath({3, 2}));
    // Row 4 of section 2 would start at 672, off screen, so it has no cell.
    EXPECT_FALSE(table->cellForRowAtIndexPath({4, 2}));

    // The headers and cells are views the driver reads like any other.
    EXPECT_EQ(visibleTexts("header"), std::vector<std::string>{"Alpha"});
    fixture.driver().expect("Custom Bravo");
    auto cells = visibleTexts("cell");
    EXPECT_EQ(cells.front(), "A0");
    EXPECT_EQ(cells.back(), "C3");
    // The header built from section 0's title is a TableViewHeaderFooterView.
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::TableViewHeaderFooterView>(table->headerViewForSection(0)));

    // Scrolling asks for the rows that come into view and lets the others go.
    fixture.driver().swipe(ui::SwipeDirection::Up);
    auto offset = table->contentOffset().y;
    EXPECT_GT(offset, 0);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0}));
    EXPECT_FALSE(table->headerViewForSection(0));
    auto now = table->indexPathsForVisibleRows();
    ASSERT_FALSE(now.empty());
    // Together the visible rows must cover the whole viewport, from the offset to offset + 667.
    EXPECT_LE(table->rectForRowAtIndexPath(now.front()).minY(), offset);
    EXPECT_GE(table->rectForRowAtIndexPath(now.back()).maxY(), offset + 667);
    for (const auto& indexPath : now)
        EXPECT_EQ(screen->cellRequests[indexPath], 1) << indexPath.description();
    // The union of the rows seen before and after the swipe; any request outside it would make the
    // two sizes differ.
    std::set<IndexPath> shown(visible.begin(), visible.end());
    shown.insert(now.begin(), now.end());
    EXPECT_EQ(requested(*screen).size(), shown.size()) << "only the rows scrolled into view are new";
}

TEST_F(TableViewTest, APlainTableKeepsTheHeaderOfTheTopSectionInView) {
    auto screen = ListScreen::create({rowsNamed("A", 30), rowsNamed("B", 30)});
    screen->titles = {{0, "Alpha"}, {1, "Bravo"}};
    show(screen);
    // Section 0 spans 28 + 30 × 44 = 1348 points, so at offset 300 its rows fill the screen, and
    // section 1's header at 1348 lies below 967.
    screen->table->setContentOffset({0, 300});
    auto header = screen->table->headerViewForSection(0);
    ASSERT_TRUE(header);
    // The header sits at the offset, the top of the visible area, not at its own y of 0.
    EXPECT_EQ(header->frame().minY(), 300);
    EXPECT_EQ(visibleTexts("header"), std::vector<std::string>{"Alpha"});
}

// A cell from the interface file NoteCell, which counts how often it is woken and reused.
class NoteCell : public ui::TableViewCell {
public:
    // Static counters shared by every NoteCell; TableReuseTest's SetUp resets them before each
    // test.
    static inline int awakenings = 0;
    static inline int reuses = 0;

    static std::shared_ptr<NoteCell> createWithCoder(const ui::Coder& coder) {
        return decode(std::shared_ptr<NoteCell>(new NoteCell()), coder);
    }
    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override {
        // Binds the "noteLabel" outlet from the interface file to m_noteLabel and passes other
        // names to the base class.
        static const ui::OutletTable<NoteCell> table{{"noteLabel", &NoteCell::m_noteLabel}};
        return table.bind(*this, name, object) || TableViewCell::bindOutlet(name, object);
    }
    void awakeFromNib() override { ++awakenings; }
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        // Runs the base reset first, then counts; each reuse of a dequeued cell adds one.
        ++reuses;
    }
    std::shared_ptr<ui::Label> noteLabel() const { return m_noteLabel.lock(); }

private:
    // Weak, because the cell's content view holds the label as a subview, as the reuse test
    // checks.
    std::weak_ptr<ui::Label> m_noteLabel;
};

// Cells for 100 rows, with the interface file registered for the identifier or loaded by the screen
// when the table has none to reuse: either way the table keeps only about a screenful of cells.
class TableReuseTest : public TableViewTest, public ::testing::WithParamInterface<bool> {
protected:
    // Temporary folder that holds NoteCell.json for the loader.
    AppTemporaryFolder interfaces;

    void SetUp() override {
        // The file declares one NoteCell with reuse identifier "NoteCell", whose noteLabel outlet
        // points at a Label subview; dequeueing by that identifier finds cells built from it.
        std::ofstream(interfaces / "NoteCell.json") << R"({"objects": [{
            "class": "NoteCell", "id": "cell", "frame": [0, 0, 375, 44],
            "properties": {"reuseIdentifier": "NoteCell"},
            "outlets": {"noteLabel": "noteLabel"},
            "subviews": [{"class": "Label", "id": "noteLabel", "frame": [15, 10, 300, 24]}]
        }]})";
        ui::InterfaceLoader::addSearchFolder(interfaces.path());
        // The loader creates objects by class name through the registry, so "NoteCell" must be
        // registered before any cell is loaded.
        foundation::ClassRegistry::shared().registerClass("NoteCell", [](const nlohmann::json& values) {
            return NoteCell::createWithCoder(ui::Coder(values));
        });
        NoteCell::awakenings = 0;
        NoteCell::reuses = 0;
    }
    // Undoes SetUp, so later tests see neither the folder nor the class.
    void TearDown() override {
        ui::InterfaceLoader::removeSearchFolder(interfaces.path());
        foundation::ClassRegistry::shared().unregisterClass("NoteCell");
    }
};

TEST_P(TableReuseTest, CellsAreReusedAsRowsScrollPast) {
    bool registered = GetParam();
    auto screen = ListScreen::create({rowsNamed("Note ", 100)});
    // Weak because the screen owns makeCell; a strong capture would make the closure keep its own
    // owner alive.
    std::weak_ptr<ListScreen> weakScreen = screen;
    screen->setUpTable = [registered](const std::shared_ptr<ui::TableView>& table) {
        if (registered)
            table->registerNibForCellReuseIdentifier("NoteCell", "NoteCell");
    };
    screen->makeCell = [registered, weakScreen](const std::shared_ptr<ui::TableView>& table,
                                                const IndexPath& indexPath) {
        auto screen = weakScreen.lock();
        std::shared_ptr<ui::TableViewCell> cell;
        if (registered) {
            cell = table->dequeueReusableCellWithIdentifierForIndexPath("NoteCell", indexPath);
        } else {
            // Loaded case: dequeueing without an index path returns null when no cell is free, and
            // the screen then loads the file itself, passing itself as owner.
            cell = table->dequeueReusableCellWithIdentifier("NoteCell");
            if (!cell)
                cell = std::dynamic_pointer_cast<ui::TableViewCell>(
                    ui::InterfaceLoader::loadNamed("NoteCell", screen).front());
        }
        std::dynamic_pointer_cast<NoteCell>(cell)->noteLabel()->setText(screen->textAt(indexPath));
        return cell;
    };
    show(screen);
    auto table = screen->table;
    // Rows 0 to 15 touch the 667-point screen (15 × 44 = 660), so 16 cells are built for the first
    // screenful.
    EXPECT_EQ(NoteCell::awakenings, 16);

    std::set<ui::TableViewCell*> cellsSeen;
    // Twelve swipes take the list to its end, as the check on row 99 below relies on.
    for (int page = 0; page < 12; ++page) {
        for (const auto& cell : table->visibleCells()) {
            cellsSeen.insert(cell.get());
            auto note = std::dynamic_pointer_cast<NoteCell>(cell);
            ASSERT_TRUE(note);
            EXPECT_EQ(note->noteLabel()->text(), screen->textAt(*table->indexPathForCell(cell)));
            // The file's subviews live in the content view.
            EXPECT_EQ(note->noteLabel()->superview(), note->contentView());
        }
        fixture.driver().swipe(ui::SwipeDirection::Up);
    }
    EXPECT_EQ(screen->cellRequests.size(), 100u);
    EXPECT_EQ(table->indexPathsForVisibleRows().back(), IndexPath(99, 0));
    // At an offset between rows one more row can show partly, so at most 17 cells exist.
    EXPECT_LE(cellsSeen.size(), 17u);
    EXPECT_LE(NoteCell::awakenings, 17);
    // Each row is asked for once, and each request that did not build a new cell reused one: 100
    // rows minus the cells built.
    EXPECT_EQ(NoteCell::reuses, 100 - NoteCell::awakenings);
    fixture.driver().expect("Note 99");
}

INSTANTIATE_TEST_SUITE_P(RegisteredOrLoadedByTheScreen, TableReuseTest, ::testing::Bool());

TEST_F(TableViewTest, DequeueingForAnIndexPathNeedsARegistration) {
    auto table = ui::TableView::create({0, 0, 320, 480});
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("Nothing"));
    // Without a registration the plain dequeue returns null, while the index-path form throws
    // std::logic_error.
    EXPECT_THROW(table->dequeueReusableCellWithIdentifierForIndexPath("Nothing", {0, 0}), std::logic_error);
    // Registers the class named "TableViewCell" for identifier "Plain".
    table->registerClassForCellReuseIdentifier("TableViewCell", "Plain");
    auto cell = table->dequeueReusableCellWithIdentifierForIndexPath("Plain", {0, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "Plain");
}

TEST_F(TableViewTest, RowHeightsComeFromTheDelegateThenTheTable) {
    struct Case {
        const char* name;
        std::function<void(ListScreen&)> setUp;
        graphics::Rect thirdRow;
    };
    // Expected third rows: y 2 × 44 = 88 by default; y 2 × 60 = 120 with row height 60; and with
    // the delegate returning 30 + row, y 30 + 31 = 61 and height 32.
    std::vector<Case> cases{
        {"the default", [](ListScreen&) {}, {0, 88, 375, 44}},
        {"the table's row height",
         [](ListScreen& screen) { screen.table->setRowHeight(60); },
         {0, 120, 375, 60}},
        {"the delegate's height over the table's",
         [](ListScreen& screen) {
             screen.table->setRowHeight(60);
             screen.height = [](const IndexPath& indexPath) {
                 return 30.0 + static_cast<double>(indexPath.row());
             };
         },
         {0, 61, 375, 32}},
    };
    for (const auto& testCase : cases) {
        auto screen = ListScreen::create({rowsNamed("R", 50)});
        // Loads the view first, because setUp uses screen.table, which loadView creates.
        screen->loadViewIfNeeded();
        testCase.setUp(*screen);
        HostApplication::launch(fixture, screen);
        EXPECT_EQ(screen->table->rectForRowAtIndexPath({2, 0}), testCase.thirdRow) << testCase.name;
        // Without an estimate every row is measured at once.
        EXPECT_EQ(screen->heightRequests, 50) << testCase.name;
    }
}

TEST_F(TableViewTest, AutomaticHeightsWithAnEstimateMeasureOnlyTheRowsShown) {
    auto screen = ListScreen::create({rowsNamed("Row ", 1000)});
    screen->setUpTable = [](const std::shared_ptr<ui::TableView>& table) {
        // With automatic height and an estimate, a row is measured only when shown; unshown rows
        // count as 40.
        table->setRowHeight(ui::TableView::AutomaticDimension);
        table->setEstimatedRowHeight(40);
    };
    std::weak_ptr<ListScreen> weakScreen = screen;
    screen->makeCell = [weakScreen](const std::shared_ptr<ui::TableView>& table, const IndexPath& indexPath) {
        auto cell = table->dequeueReusableCellWithIdentifierForIndexPath("Plain", indexPath);
        cell->textLabel()->setNumberOfLines(0);
        // Every third row wraps over several lines.
        std::string text = weakScreen.lock()->textAt(indexPath);
        // Rows 0, 3, 6 and so on get the long text; row 501 is one of them, which the last check
        // relies on.
        if (indexPath.row() % 3 == 0)
            text += " holds a long note that does not fit on one line of the phone and so it wraps";
        cell->textLabel()->setText(text);
        return cell;
    };
    show(screen);
    auto table = screen->table;

    auto first = table->rectForRowAtIndexPath({0, 0});
    auto second = table->rectForRowAtIndexPath({1, 0});
    EXPECT_GT(first.height(), second.height());
    // Rows are laid end to end, with no gap.
    EXPECT_EQ(second.minY(), first.maxY());
    EXPECT_LT(screen->cellRequests.size(), 30u) << "only the rows on screen are measured";
    for (const auto& [indexPath, count] : screen->cellRequests)
        EXPECT_EQ(count, 1) << "a measured cell is the one shown, " << indexPath.description();
    // Row 300 would wrap if it were measured, so a height of exactly 40 shows it was not.
    EXPECT_EQ(table->rectForRowAtIndexPath({300, 0}).height(), 40) << "an unmeasured row has its estimate";

    table->scrollToRowAtIndexPathAtScrollPositionAnimated({500, 0}, ui::TableViewScrollPosition::Top, false);
    // Top position puts the row's top at the offset; this table has no content inset.
    EXPECT_EQ(table->contentOffset().y, table->rectForRowAtIndexPath({500, 0}).minY());
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), IndexPath(500, 0));
    // The rows around 500 get cells without the rows in between being measured.
    EXPECT_LT(screen->cellRequests.size(), 60u);
    // Scrolling past row 300 did not measure it.
    EXPECT_EQ(table->rectForRowAtIndexPath({300, 0}).height(), 40);
    fixture.driver().expect("Row 501 holds a long note");
}

TEST_F(TableViewTest, ScrollingToARowStaysWithinTheContentInset) {
    auto screen = ListScreen::create({rowsNamed("R", 100)});
    show(screen);
    auto table = screen->table;
    // Sets a top inset of 20 and a bottom inset of 49; the visible height between them is 667 − 20
    // − 49 = 598.
    table->setContentInset({20, 0, 49, 0});
    using Position = ui::TableViewScrollPosition;
    struct Case {
        IndexPath row;
        Position position;
        double offset;
    };
    // Top puts row 50 (y 2200) 20 below the offset: 2180. Bottom puts its end (2244) at the foot
    // of the 618 points above the bottom inset: 1626. Middle puts its centre, 2222, at the middle
    // of the 598 points: 2222 − 20 − 299 = 1903. Row 0 at the bottom would need a negative offset
    // and stops at −20. Row 99 at the top would need 4356 and stops at 4400 + 49 − 667 = 3782.
    for (const auto& [row, position, offset] : std::vector<Case>{
             {{50, 0}, Position::Top, 50 * 44 - 20},
             {{50, 0}, Position::Bottom, 51 * 44 - (667 - 49)},
             {{50, 0}, Position::Middle, 50 * 44 + 22 - 20 - (667.0 - 20 - 49) / 2},
             {{0, 0}, Position::Bottom, -20},               // cannot scroll above the inset
             {{99, 0}, Position::Top, 100 * 44 + 49 - 667}, // nor below the end
         }) {
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(row, position, false);
        EXPECT_DOUBLE_EQ(table->contentOffset().y, offset) << row.description();
        // The row scrolled to has a cell, so it was laid out.
        EXPECT_TRUE(table->cellForRowAtIndexPath(row)) << row.description();
    }
    // A row that does not exist is ignored.
    table->scrollToRowAtIndexPathAtScrollPositionAnimated({500, 0}, Position::Top, false);
    // Row 500 does not exist, so the offset stays at the end set by the last case.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 100 * 44 + 49 - 667);
}

// Less room to scroll brings an offset that is now beyond the content back inside it; more room moves
// nothing.
TEST_F(TableViewTest, ASmallerContentInsetBringsTheOffsetBackWithinTheContent) {
    struct Case {
        std::size_t rows;
        double offsetWithInset;
        double offsetWithout;
    };
    // A bottom inset of 623 = 667 − 44 lets the last row reach the top. With 100 rows the end is
    // 4400 + 623 − 667 = 4356 = 99 × 44. With 3 rows it is 132 + 623 − 667 = 88 = 2 × 44. Without
    // the inset the end is 4400 − 667 = 3733, and a 132-point list cannot scroll past 0.
    for (const auto& [rows, offsetWithInset, offsetWithout] : std::vector<Case>{
             {100, 99 * 44, 100 * 44 - 667}, // a long list comes back to its end
             {3, 2 * 44, 0},                 // a list shorter than the screen comes back to its top
         }) {
        auto screen = ListScreen::create({rowsNamed("R", rows)});
        show(screen);
        auto table = screen->table;
        table->setContentInset({0, 0, 667 - 44, 0});
        table->scrollToRowAtIndexPathAtScrollPositionAnimated({rows - 1, 0}, ui::TableViewScrollPosition::Top,
                                                              false);
        ASSERT_DOUBLE_EQ(table->contentOffset().y, offsetWithInset) << rows;
        // More room: the offset stays.
        table->setContentInset({0, 0, 667, 0});
        EXPECT_DOUBLE_EQ(table->contentOffset().y, offsetWithInset) << rows;
        // Less room: the offset is brought back to the new end.
        table->setContentInset({0, 0, 0, 0});
        EXPECT_DOUBLE_EQ(table->contentOffset().y, offsetWithout) << rows;
    }
}

// A larger top inset moves no content: a list that fits, or shrinks to fit, stays at its own top, and
// the inset shows only once the list is scrolled into it.
TEST_F(TableViewTest, ALargerTopInsetMovesNoContentOfAListThatFits) {
    auto screen = ListScreen::create({rowsNamed("R", 40)});
    show(screen);
    auto table = screen->table;
    table->setContentInset({20, 0, 0, 0});
    // Adding a top inset leaves the list at offset 0 rather than shifting it to −20.
    EXPECT_EQ(table->contentOffset().y, 0);

    screen->sections = {rowsNamed("R", 3)};
    // reloadData reads the three rows, and layoutIfNeeded lays them out before the offset is
    // checked.
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentOffset().y, 0);
    table->setContentInset({25, 0, 0, 0});
    EXPECT_EQ(table->contentOffset().y, 0);

    table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, 0}, ui::TableViewScrollPosition::Bottom, false);
    // Row 0 at the bottom would need 44 − 667; the top inset limits that to −25.
    EXPECT_EQ(table->contentOffset().y, -25);
    table->setContentInset({30, 0, 0, 0});
    // A larger inset allows more, so −25 stands.
    EXPECT_EQ(table->contentOffset().y, -25);
    table->setContentInset({10, 0, 0, 0});
    // A smaller inset clamps the offset to its new limit of −10.
    EXPECT_EQ(table->contentOffset().y, -10);
}

// A finger taps a row that shows whole where it is, also when the content inset leaves no room for
// it; only a row out of sight is scrolled to first.
TEST_F(TableViewTest, TheDriverTapsAWholeRowOnScreenWithoutScrolling) {
    auto screen = ListScreen::create({rowsNamed("A", 40)});
    show(screen);
    auto table = screen->table;
    // Only 667 − 623 = 44 points lie above the bottom inset, yet row 3, at 132 to 176, is still
    // tapped where it is.
    table->setContentInset({0, 0, 667 - 44, 0});
    fixture.driver().tapRow(3);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->indexPathsForSelectedRows(), std::vector<IndexPath>{IndexPath(3, 0)});

    // Row 30 starts at 1320, off screen, so the driver scrolls to it first.
    fixture.driver().tapRow(30);
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_EQ(table->indexPathsForSelectedRows(), std::vector<IndexPath>{IndexPath(30, 0)});
}

TEST_F(TableViewTest, EditingAllowsSelectingSeveralRowsByTapping) {
    auto screen = ListScreen::create({rowsNamed("A", 4)});
    screen->setUpTable = [](const std::shared_ptr<ui::TableView>& table) {
        // Selection is off outside editing, and multiple selection is on during it.
        table->setAllowsSelection(false);
        table->setAllowsMultipleSelectionDuringEditing(true);
    };
    show(screen);
    auto table = screen->table;
    auto& driver = fixture.driver();

    // Outside editing the tap selects nothing and tells the delegate nothing.
    driver.tap("A1");
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    EXPECT_TRUE(screen->journal.empty());

    // settle lets the animated change finish before the cells are checked.
    table->setEditingAnimated(true, true);
    fixture.settle();
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isEditing());
    driver.tapRow(0);
    driver.tapRow(2);
    driver.tap("A3");
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 0}, {2, 0}, {3, 0}}));
    // Tapping a selected row during editing deselects it.
    driver.tapRow(2);
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 0}, {3, 0}}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({2, 0})->isSelected());
    // Descriptions list the section first: [0, 2] is row 2.
    EXPECT_EQ(screen->journal, (std::vector<std::string>{"select [0, 0]", "select [0, 2]", "select [0, 3]",
                                                         "deselect [0, 2]"}));

    table->setEditingAnimated(false, true);
    // Leaving editing clears the selection.
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isSelected());
}

TEST_F(TableViewTest, OneRowAtATimeOutsideEditing) {
    auto screen = ListScreen::create({rowsNamed("A", 4)});
    show(screen);
    fixture.driver().tapRow(1);
    // Selecting row 3 deselects row 1, and the delegate hears of the deselection before the new
    // selection.
    fixture.driver().tapRow(3);
    EXPECT_EQ(screen->table->indexPathsForSelectedRows(), std::vector<IndexPath>{IndexPath(3, 0)});
    EXPECT_EQ(screen->journal,
              (std::vector<std::string>{"select [0, 1]", "deselect [0, 1]", "select [0, 3]"}));
    // Selection in code tells the delegate nothing.
    screen->table->selectRowAtIndexPathAnimatedScrollPosition(IndexPath(0, 0), false,
                                                              ui::TableViewScrollPosition::None);
    screen->table->deselectRowAtIndexPathAnimated({0, 0}, false);
    // Still only the three entries from the taps.
    EXPECT_EQ(screen->journal.size(), 3u);
}

TEST_F(TableViewTest, ASwipeRevealsDeleteWhichCommitsTheDeletion) {
    auto screen = ListScreen::create({rowsNamed("A", 4)});
    screen->editingStyle = ui::TableViewCellEditingStyle::Delete;
    std::weak_ptr<ListScreen> weakScreen = screen;
    // Removes the row from the data before the table deletes it, so the row count already matches.
    screen->onCommit = [weakScreen](const IndexPath& indexPath) {
        auto screen = weakScreen.lock();
        auto& rows = screen->sections[indexPath.section()];
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(indexPath.row()));
        screen->table->deleteRowsAtIndexPathsWithRowAnimation({indexPath}, ui::TableViewRowAnimation::Fade);
    };
    show(screen);
    auto table = screen->table;
    auto firstCell = table->cellForRowAtIndexPath({0, 0});

    // A swipe alone changes nothing but shows the action; a tap elsewhere puts the row back.
    fixture.driver().swipe(ui::SwipeDirection::Left, "A1");
    fixture.driver().expect("Delete");
    fixture.driver().tap("A3");
    // The tap on A3 only closes the revealed action; it selects no row.
    EXPECT_FALSE(fixture.driver().isVisible("Delete"));
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());

    // Swipes row 1 and taps Delete, which commits the Delete style for [0, 1].
    fixture.driver().swipeDelete(1);
    EXPECT_EQ(screen->journal, std::vector<std::string>{"commit delete [0, 1]"});
    EXPECT_EQ(visibleTexts("cell"), (std::vector<std::string>{"A0", "A2", "A3"}));
    ASSERT_FALSE(table->updateLog().empty());
    const auto& update = table->updateLog().back();
    EXPECT_EQ(update.kind, ui::TableViewUpdateRecord::Kind::DeleteRows);
    EXPECT_EQ(update.animation, ui::TableViewRowAnimation::Fade);
    EXPECT_EQ(update.indexPaths, std::vector<IndexPath>{IndexPath(1, 0)});
    // A0 keeps its cell object, and A2 moves up into row 1 at y 44.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), firstCell) << "rows that stay keep their cells";
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).minY(), 44);
}

TEST_F(TableViewTest, ASwipeRevealsNothingWithoutTheDeleteStyle) {
    auto screen = ListScreen::create({rowsNamed("A", 4)});
    show(screen);
    // With the default style, and with None, no Delete action appears, so the driver throws
    // DriverError and nothing is committed.
    EXPECT_THROW(fixture.driver().swipeDelete(1), device::DriverError);
    screen->editingStyle = ui::TableViewCellEditingStyle::None;
    EXPECT_THROW(fixture.driver().swipeDelete(1), device::DriverError);
    EXPECT_TRUE(screen->journal.empty());
}

TEST_F(TableViewTest, ADeletionTheDataSourceDoesNotMatchFailsLoudly) {
    auto screen = ListScreen::create({rowsNamed("A", 4)});
    screen->editingStyle = ui::TableViewCellEditingStyle::Delete;
    std::weak_ptr<ListScreen> weakScreen = screen;
    // Forgets to remove the row from its own list.
    screen->onCommit = [weakScreen](const IndexPath& indexPath) {
        weakScreen.lock()->table->deleteRowsAtIndexPathsWithRowAnimation({indexPath},
                                                                         ui::TableViewRowAnimation::Fade);
    };
    show(screen);
    try {
        // After one of 4 rows is deleted the table expects 3, but the data source still reports 4;
        // the error names the section and both counts.
        fixture.driver().swipeDelete(2);
        FAIL() << "the deletion went through";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("invalid number of rows in section 0"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("(0 inserted, 1 deleted)"), std::string::npos)
            << error.what();
    }
    // The table shows what the data source holds.
    fixture.settle();
    // After the failure the table matches the data source's four rows again.
    EXPECT_EQ(screen->table->numberOfRowsInSection(0), 4u);
    EXPECT_EQ(visibleTexts("cell"), (std::vector<std::string>{"A0", "A1", "A2", "A3"}));
}

TEST_F(TableViewTest, BatchedUpdatesMoveSelectionAndCellsAndAskOnlyForNewRows) {
    auto screen = ListScreen::create({{"a", "b", "c", "d", "e"}, {"f"}});
    show(screen);
    auto table = screen->table;
    // Row 3 holds "d", selected in code before the batch.
    table->selectRowAtIndexPathAnimatedScrollPosition(IndexPath(3, 0), false,
                                                      ui::TableViewScrollPosition::None);
    auto cellD = table->cellForRowAtIndexPath({3, 0});
    screen->cellRequests.clear();

    // New data: "a" removed, "x" and "y" inserted at the top, and a new section 1 placed before
    // "f".
    screen->sections = {{"x", "y", "b", "c", "d", "e"}, {"new"}, {"f"}};
    table->beginUpdates();
    table->deleteRowsAtIndexPathsWithRowAnimation({{0, 0}}, ui::TableViewRowAnimation::Automatic);
    table->insertRowsAtIndexPathsWithRowAnimation({{0, 0}, {1, 0}}, ui::TableViewRowAnimation::Top);
    table->insertSectionsWithRowAnimation({1}, ui::TableViewRowAnimation::None);
    // One batch: deleting row 0 and inserting rows 0 and 1 moves "d" from row 3 to 3 − 1 + 2 = 4,
    // and the old section 1 becomes section 2.
    table->endUpdates();
    fixture.settle();

    // The selection and the cell follow "d" to row 4.
    EXPECT_EQ(table->indexPathsForSelectedRows(), std::vector<IndexPath>{IndexPath(4, 0)});
    EXPECT_EQ(table->cellForRowAtIndexPath({4, 0}), cellD);
    EXPECT_TRUE(cellD->isSelected());
    // Only the two inserted rows and the new section's row are asked for; existing rows keep their
    // cells.
    EXPECT_EQ(requested(*screen), (std::vector<IndexPath>{{0, 0}, {1, 0}, {0, 1}}));
    // One update record per call made inside the batch.
    EXPECT_EQ(table->updateLog().size(), 3u);
    EXPECT_EQ(visibleTexts("cell"), (std::vector<std::string>{"x", "y", "b", "c", "d", "e", "new", "f"}));

    screen->cellRequests.clear();
    screen->sections[0][2] = "B";
    // Only the reloaded row is asked for again.
    table->reloadRowsAtIndexPathsWithRowAnimation({{2, 0}}, ui::TableViewRowAnimation::Fade);
    EXPECT_EQ(requested(*screen), std::vector<IndexPath>{IndexPath(2, 0)});
    fixture.driver().expect("B");

    // A section count that does not match fails as rows do.
    screen->sections.pop_back();
    // The data now has two sections while the table has three, so inserting a fourth does not add
    // up and throws.
    EXPECT_THROW(table->insertSectionsWithRowAnimation({3}, ui::TableViewRowAnimation::Fade),
                 std::logic_error);
    // After the failure the table follows the data source's two sections.
    EXPECT_EQ(table->numberOfSections(), 2u);
}

TEST_F(TableViewTest, ReloadDataReadsAgainAtOnceAndClearsTheSelection) {
    auto screen = ListScreen::create({rowsNamed("A", 3)});
    show(screen);
    auto table = screen->table;
    fixture.driver().tapRow(1);
    screen->sections = {rowsNamed("B", 2)};
    // Reads the new rows at once: row 1 shows "B1", row 2 no longer exists, and the selection of
    // row 1 is dropped.
    table->reloadData();
    ASSERT_TRUE(table->cellForRowAtIndexPath({1, 0}));
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->textLabel()->text(), "B1");
    EXPECT_FALSE(table->cellForRowAtIndexPath({2, 0}));
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
}

TEST_F(TableViewTest, HeaderFooterAndBackgroundViews) {
    auto screen = ListScreen::create({rowsNamed("A", 2)});
    show(screen);
    auto table = screen->table;
    // The widths given are stretched to the table's 375, and the heights are kept.
    table->setTableHeaderView(ui::View::create({0, 0, 10, 50}));
    table->setTableFooterView(ui::View::create({0, 0, 10, 30}));
    auto background = ui::Label::create();
    background->setText("Nothing here yet");
    table->setBackgroundView(background);
    fixture.settle();
    // Rows start below the 50-point header.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).minY(), 50);
    EXPECT_EQ(table->tableHeaderView()->frame(), graphics::Rect(0, 0, 375, 50));
    // The footer follows the header and two rows, at 50 + 2 × 44 = 138; the content height is 138
    // + 30 = 168.
    EXPECT_EQ(table->tableFooterView()->frame(), graphics::Rect(0, 138, 375, 30));
    EXPECT_EQ(table->contentSize().height, 168);
    EXPECT_EQ(background->frame(), table->bounds());
    // The background is the first subview, beneath the rows.
    EXPECT_EQ(table->subviews().front(), background);
    fixture.driver().expect("Nothing here yet");
}

// A screen whose table and search bar come from its interface file.
class FileListScreen : public ui::ViewController {
public:
    // Loading the view looks up the interface file named here, so the file must be in a search
    // folder when the view loads.
    static std::shared_ptr<FileListScreen> create() {
        auto screen = std::shared_ptr<FileListScreen>(new FileListScreen());
        screen->setNibName("FileListScreen");
        return screen;
    }
    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override {
        // Maps the file's outlet names to the weak fields and passes other names to the base
        // class.
        static const ui::OutletTable<FileListScreen> table{{"tableView", &FileListScreen::tableView},
                                                           {"searchBar", &FileListScreen::searchBar}};
        return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
    }
    // Weak, because the loaded view hierarchy holds these views.
    std::weak_ptr<ui::TableView> tableView;
    std::weak_ptr<ui::SearchBar> searchBar;

private:
    FileListScreen() = default;
};

TEST_F(TableViewTest, ATableAndASearchBarComeFromAnInterfaceFile) {
    AppTemporaryFolder interfaces;
    // The root view holds a search bar with its placeholder, cancel button and return key set, and
    // a table with its row height, separator style and selection settings; each property is
    // checked below.
    std::ofstream(interfaces / "FileListScreen.json") << R"({"objects": [{
        "class": "View", "frame": [0, 0, 375, 667],
        "subviews": [
            {"class": "SearchBar", "outlet": "searchBar", "frame": [0, 20, 375, 44],
             "properties": {"placeholder": "Find a class", "showsCancelButton": true, "returnKeyType": "done"}},
            {"class": "TableView", "outlet": "tableView", "frame": [0, 64, 375, 603],
             "properties": {"rowHeight": 60, "separatorStyle": "none", "allowsSelection": false,
                            "allowsMultipleSelectionDuringEditing": true}}
        ]
    }]})";
    ui::InterfaceLoader::addSearchFolder(interfaces.path());
    auto screen = FileListScreen::create();
    HostApplication::launch(fixture, screen);
    // Removed right after launch, which has already loaded the view from the file.
    ui::InterfaceLoader::removeSearchFolder(interfaces.path());

    auto table = screen->tableView.lock();
    auto bar = screen->searchBar.lock();
    ASSERT_TRUE(table);
    ASSERT_TRUE(bar);
    EXPECT_EQ(table->rowHeight(), 60);
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_FALSE(table->allowsSelection());
    EXPECT_TRUE(table->allowsMultipleSelectionDuringEditing());
    EXPECT_EQ(bar->returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_TRUE(bar->showsCancelButton());
    // showsCancelButton from the file makes Cancel visible from the start.
    fixture.driver().expect("Cancel");
    fixture.driver().tap("Find a class");
    EXPECT_TRUE(bar->isFirstResponder());
}

} // namespace
