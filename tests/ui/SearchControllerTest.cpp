/*
 * Checks a search controller whose bar is the header of a table. The callbacks of the bar's
 * delegate, the results updater and the controller's delegate all go into one journal, so tests
 * can assert their relative order. SearchScreen builds the table and the controller in viewDidLoad
 * and acts as all three listeners and as the table's data source. SearchControllerTest wraps it in
 * a navigation controller with an opaque bar. Tests activate the search by tapping "Search", edit
 * through the driver and compare the journal. The dimming test instead launches the screen alone,
 * with dimming turned on.
 */
#include "ui/SearchController.h"
#include "support/DeviceFixture.h"
#include "support/HostApplication.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

// Writes down, in one journal, what the search bar, the search controller and the results updater
// tell it.
class SearchScreen : public ui::ViewController,
                     public ui::SearchBarDelegate,
                     public ui::SearchResultsUpdating,
                     public ui::SearchControllerDelegate,
                     public ui::TableViewDataSource {
public:
    // m_dims is stored before the screen is launched because viewDidLoad reads it when the view
    // loads; the private constructor leaves shared_ptr as the only owner, which shared_from_this
    // in viewDidLoad requires.
    static std::shared_ptr<SearchScreen> create(bool dims) {
        auto screen = std::shared_ptr<SearchScreen>(new SearchScreen());
        screen->m_dims = dims;
        return screen;
    }

    std::vector<std::string> journal;
    std::shared_ptr<ui::SearchController> searchController;
    std::shared_ptr<ui::TableView> table;

    void viewDidLoad() override {
        // Cast once so the same shared_ptr can serve as updater, both delegates and data source.
        auto self = std::static_pointer_cast<SearchScreen>(shared_from_this());
        table = ui::TableView::create(view()->bounds());
        view()->addSubview(table);
        searchController = ui::SearchController::create(nullptr);
        searchController->setSearchResultsUpdater(self);
        searchController->setDimsBackgroundDuringPresentation(m_dims);
        searchController->searchBar()->setDelegate(self);
        searchController->setDelegate(self);
        // Sized before it becomes the table header, so the header takes the bar's height and row 0
        // starts at y SearchBar::Height, as the first test checks.
        searchController->searchBar()->sizeToFit();
        table->setTableHeaderView(searchController->searchBar());
        table->setDataSource(self);
        setDefinesPresentationContext(true);
    }

    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>&, std::size_t) override {
        // A fixed count: the tests need rows under the header, not particular content.
        return 3;
    }
    std::shared_ptr<ui::TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                   const ui::IndexPath& indexPath) override {
        auto cell = ui::TableViewCell::create();
        cell->textLabel()->setText("Row " + std::to_string(indexPath.row()));
        return cell;
    }

    void searchBarTextDidBeginEditing(const std::shared_ptr<ui::SearchBar>&) override {
        journal.push_back("began");
    }
    void searchBarTextDidEndEditing(const std::shared_ptr<ui::SearchBar>&) override {
        journal.push_back("ended");
    }
    void searchBarTextDidChange(const std::shared_ptr<ui::SearchBar>&, const std::string& text) override {
        journal.push_back("changed " + text);
    }
    void searchBarCancelButtonClicked(const std::shared_ptr<ui::SearchBar>& bar) override {
        // The text is read at call time, so the entry shows what the bar held when Cancel was
        // tapped, before the controller cleared it.
        journal.push_back("cancel with " + bar->text());
    }
    void
    updateSearchResultsForSearchController(const std::shared_ptr<ui::SearchController>& controller) override {
        // Records the bar text and whether the controller is active at the moment of the update.
        // That lets tests tell the update on activation (empty, active) from the update on
        // dismissal.
        journal.push_back("update '" + controller->searchBar()->text() + "' " +
                          (controller->isActive() ? "active" : "inactive"));
    }
    void willPresentSearchController(const std::shared_ptr<ui::SearchController>&) override {
        journal.push_back("will present");
    }
    void didPresentSearchController(const std::shared_ptr<ui::SearchController>&) override {
        journal.push_back("did present");
    }
    void willDismissSearchController(const std::shared_ptr<ui::SearchController>&) override {
        journal.push_back("will dismiss");
    }
    void didDismissSearchController(const std::shared_ptr<ui::SearchController>&) override {
        journal.push_back("did dismiss");
    }

private:
    SearchScreen() = default;
    // Read only in viewDidLoad, so changing it later has no effect on the controller.
    bool m_dims = false;
};

class SearchControllerTest : public ::testing::Test {
protected:
    DeviceFixture fixture;
    // Created without dimming; the dimming test builds its own screen.
    std::shared_ptr<SearchScreen> screen = SearchScreen::create(false);
    std::shared_ptr<ui::NavigationController> navigation =
        ui::NavigationController::createWithRootViewController(screen);

    void SetUp() override {
        navigation->navigationBar()->setTranslucent(false); // the screen lies below the bar
        HostApplication::launch(fixture, navigation);
    }
};

TEST_F(SearchControllerTest, TheUpdaterHearsActivationEveryEditAndTheEndAfterCancel) {
    auto& driver = fixture.driver();
    auto bar = screen->searchController->searchBar();
    EXPECT_EQ(screen->table->tableHeaderView(), bar);
    EXPECT_EQ(bar->frame().height(), ui::SearchBar::Height);
    EXPECT_EQ(screen->table->rectForRowAtIndexPath({0, 0}).minY(), ui::SearchBar::Height);
    EXPECT_FALSE(driver.isVisible("Cancel"));

    // Activates the controller: presentation callbacks and an update with empty text come before
    // editing begins.
    driver.tap("Search");
    EXPECT_TRUE(screen->searchController->isActive());
    EXPECT_TRUE(bar->isFirstResponder());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    driver.expect("Cancel");
    driver.type("an");
    // Deletes the last character, turning "an" back into "a"; each edit yields a changed entry
    // followed by an update.
    driver.backspace();
    EXPECT_EQ(screen->journal,
              (std::vector<std::string>{"will present", "update '' active", "did present", "began",
                                        "changed a", "update 'a' active", "changed an", "update 'an' active",
                                        "changed a", "update 'a' active"}));
    screen->journal.clear();

    // Cancel reaches the bar delegate while the text is still "a". Editing then ends and the
    // controller dismisses, and the update during dismissal already sees empty text.
    driver.tap("Cancel");
    EXPECT_EQ(screen->journal, (std::vector<std::string>{"cancel with a", "ended", "will dismiss",
                                                         "update '' inactive", "did dismiss"}));
    EXPECT_FALSE(screen->searchController->isActive());
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(bar->isFirstResponder());
    // The navigation bar that was hidden on activation comes back on dismissal.
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(driver.isVisible("Cancel"));
}

TEST_F(SearchControllerTest, TextSetInCodeIsReportedToNobody) {
    auto& driver = fixture.driver();
    driver.tap("Search");
    screen->journal.clear();
    auto bar = screen->searchController->searchBar();
    // Neither the delegate nor the updater hears of this, yet the field shows it and further
    // typing builds on it.
    bar->setText("Maths");
    EXPECT_TRUE(screen->journal.empty());
    EXPECT_EQ(bar->searchField()->text(), "Maths");
    driver.type("s");
    // Typing appends to the text set in code: "Maths" plus "s".
    EXPECT_EQ(screen->journal, (std::vector<std::string>{"changed Mathss", "update 'Mathss' active"}));
}

TEST_F(SearchControllerTest, DeactivatingInCodeEndsEditingAndTellsTheUpdater) {
    fixture.driver().tap("Search");
    fixture.driver().type("x");
    screen->journal.clear();
    // Unlike Cancel, deactivating in code sends no cancel entry and keeps the text, so the update
    // on dismissal still sees "x".
    screen->searchController->setActive(false);
    EXPECT_EQ(screen->journal,
              (std::vector<std::string>{"ended", "will dismiss", "update 'x' inactive", "did dismiss"}));
    EXPECT_FALSE(fixture.device().keyboard()->isShown());
}

TEST(SearchControllerDimmingTest, TheDimmedAreaCoversTheScreenUntilThereIsTextAndATapOnItCancels) {
    DeviceFixture fixture;
    auto screen = SearchScreen::create(true);
    // Launched without a navigation controller.
    HostApplication::launch(fixture, screen);
    fixture.driver().tap("Search");
    auto dimming = screen->searchController->dimmingView();
    ASSERT_TRUE(dimming);
    EXPECT_FALSE(dimming->isHidden());
    // The dimmed area starts just below the search bar.
    EXPECT_EQ(dimming->frame().minY(), ui::SearchBar::Height);

    fixture.driver().type("R");
    // Hidden while the bar holds text, and shown again once it is empty.
    EXPECT_TRUE(dimming->isHidden());
    fixture.driver().backspace();
    EXPECT_FALSE(dimming->isHidden());

    screen->journal.clear();
    // Taps the dimmed area while the text is empty, so the area is shown; settle lets the
    // dismissal finish before the checks.
    fixture.device().window()->sendTap({200, 400});
    fixture.settle();
    EXPECT_EQ(screen->journal.front(), "ended");
    EXPECT_FALSE(screen->searchController->isActive());
    // The controller drops its dimming view and the view leaves the hierarchy; the local
    // shared_ptr keeps it alive for the superview check.
    EXPECT_FALSE(screen->searchController->dimmingView());
    EXPECT_FALSE(dimming->superview());
}

} // namespace
