/*
 * Drives a search bar that has no search controller through a simulated device. BarScreen builds
 * the bar in viewDidLoad, makes itself the bar's delegate and appends one string per callback to
 * journal. SearchBarTest launches a fresh BarScreen on a DeviceFixture before each test. Tests act
 * through the fixture's driver, finding the bar by its visible text, then compare the journal with
 * an exact sequence. That sequence shows which user actions reach the delegate, in what order, and
 * which programmatic changes reach it not at all.
 */
#include "ui/SearchBar.h"
#include "support/DeviceFixture.h"
#include "support/HostApplication.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// A screen with a plain search bar at the top, whose delegate it is.
class BarScreen : public ui::ViewController, public ui::SearchBarDelegate {
public:
    // The constructor is private, so every BarScreen is owned by a shared_ptr; viewDidLoad needs
    // that, because shared_from_this requires an owning shared_ptr to exist.
    static std::shared_ptr<BarScreen> create() { return std::shared_ptr<BarScreen>(new BarScreen()); }

    // One entry per delegate callback, in call order; tests compare it whole, so an extra or
    // missing callback fails them.
    std::vector<std::string> journal;
    std::shared_ptr<ui::SearchBar> bar;
    // When true, the should-change callback refuses replacement text whose first character is a
    // digit.
    bool refuseDigits = false;

    void viewDidLoad() override {
        // Spans the full screen width at y 20, with the bar's standard height.
        bar = ui::SearchBar::create({0, 20, ui::Screen::main().bounds().width(), ui::SearchBar::Height});
        // Tests tap the bar by this text, so it must match the string given to driver.tap.
        bar->setPlaceholder("Find a class");
        bar->setDelegate(std::static_pointer_cast<BarScreen>(shared_from_this()));
        view()->addSubview(bar);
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
    bool searchBarShouldChangeTextInRangeReplacementText(const std::shared_ptr<ui::SearchBar>&, ui::TextRange,
                                                         const std::string& text) override {
        // Only the first character of the replacement is checked, and empty replacement text is
        // always allowed; the unsigned char cast keeps std::isdigit defined for bytes above 127.
        // Example: with refuseDigits set, typing "1" returns false and the text stays as it was.
        return !(refuseDigits && !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])));
    }
    void searchBarSearchButtonClicked(const std::shared_ptr<ui::SearchBar>& searchBar) override {
        journal.push_back("search " + searchBar->text());
        // Resigning here is what produces the "ended" entry and hides the keyboard after a search;
        // the first test expects both right after "search".
        searchBar->resignFirstResponder();
    }
    void searchBarCancelButtonClicked(const std::shared_ptr<ui::SearchBar>&) override {
        journal.push_back("cancel");
    }
    void searchBarSelectedScopeButtonIndexDidChange(const std::shared_ptr<ui::SearchBar>&,
                                                    std::size_t index) override {
        journal.push_back("scope " + std::to_string(index));
    }

private:
    BarScreen() = default;
};

class SearchBarTest : public ::testing::Test {
protected:
    DeviceFixture fixture;
    // Each test gets a new screen, so journal starts empty.
    std::shared_ptr<BarScreen> screen = BarScreen::create();

    // Launching loads the screen's view, which runs viewDidLoad and creates bar before any test
    // body uses it.
    void SetUp() override { HostApplication::launch(fixture, screen); }
};

TEST_F(SearchBarTest, TypingIsReportedAndTheReturnKeySearches) {
    auto& driver = fixture.driver();
    screen->bar->setReturnKeyType(ui::ReturnKeyType::Done);
    EXPECT_EQ(screen->bar->searchField()->returnKeyType(), ui::ReturnKeyType::Done);
    driver.tap("Find a class");
    EXPECT_TRUE(screen->bar->isFirstResponder());
    EXPECT_TRUE(fixture.device().keyboard()->isShown());
    // Set after the tap so the refusal applies only to the typed text.
    screen->refuseDigits = true;
    // The digit is refused, so no "changed" entry appears for it. The newline acts as the return
    // key: it yields "search Ma" rather than a text change, and the delegate's
    // resignFirstResponder then yields "ended".
    driver.type("M1a\n");
    EXPECT_EQ(screen->bar->text(), "Ma");
    EXPECT_EQ(screen->journal,
              (std::vector<std::string>{"began", "changed M", "changed Ma", "search Ma", "ended"}));
    EXPECT_FALSE(fixture.device().keyboard()->isShown());
}

TEST_F(SearchBarTest, TextSetInCodeIsNotReported) {
    screen->bar->setText("Biology");
    EXPECT_EQ(screen->bar->text(), "Biology");
    fixture.driver().expect("Biology");
    EXPECT_TRUE(screen->journal.empty());
}

TEST_F(SearchBarTest, TheCancelButtonShowsOnlyWhenAskedAndOnlyTellsTheDelegate) {
    auto& driver = fixture.driver();
    EXPECT_FALSE(driver.isVisible("Cancel"));
    screen->bar->setShowsCancelButton(true);
    driver.tap("Find a class");
    driver.type("Art");
    // Cleared after typing so that only the tap on Cancel shows in the journal.
    screen->journal.clear();
    driver.tap("Cancel");
    // Without a search controller, clearing the text and ending editing are the delegate's business.
    EXPECT_EQ(screen->journal, std::vector<std::string>{"cancel"});
    EXPECT_EQ(screen->bar->text(), "Art");
    EXPECT_TRUE(screen->bar->isFirstResponder());
    // The text field must end left of the cancel button; the +1 allows them to touch or overlap by
    // less than a point.
    EXPECT_LT(screen->bar->searchField()->frame().maxX(), screen->bar->cancelButton()->frame().minX() + 1);
}

TEST_F(SearchBarTest, ScopeButtonsReportTheUsersChoiceOnly) {
    screen->bar->setScopeButtonTitles({"All", "Science", "Arts"});
    screen->bar->setShowsScopeBar(true);
    // With the scope bar shown, the fitting height is the bar height plus the scope bar height.
    EXPECT_EQ(screen->bar->sizeThatFits({375, 0}).height,
              ui::SearchBar::Height + ui::SearchBar::ScopeBarHeight);
    screen->bar->setFrame({0, 20, 375, 88});
    // Selecting in code reports nothing, as the empty journal shows next.
    screen->bar->setSelectedScopeButtonIndex(1);
    EXPECT_TRUE(screen->journal.empty());
    fixture.driver().tap("Arts");
    // The second tap lands on the already selected button and reports nothing, so the journal
    // holds one entry.
    fixture.driver().tap("Arts");
    EXPECT_EQ(screen->bar->selectedScopeButtonIndex(), 2u);
    EXPECT_EQ(screen->journal, std::vector<std::string>{"scope 2"});
}

} // namespace
