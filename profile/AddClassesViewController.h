#pragma once

#include "ui/SearchBarDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class LayoutConstraint;
class SearchBar;
class TableView;
} // namespace ui
class AddClassesViewControllerDelegate;
class ClassList;
class ClassListParser;

// The "Add A Class" screen: the course catalogue, browsed subject by subject or searched. The
// catalogue is read from the bundle each time a screen is created. A tap on a row reports that row's
// title to the delegate; closing the screen is the delegate's task.
class AddClassesViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::SearchBarDelegate {
public:
    static std::shared_ptr<AddClassesViewController>
    createWithDelegate(const std::shared_ptr<AddClassesViewControllerDelegate>& delegate);
    ~AddClassesViewController() override;

    static constexpr double RowHeight = 44;
    static inline const std::string CellIdentifier = "AddAClassTableViewCell";
    static inline const std::string ScreenTitle = "Add A Class";

    std::shared_ptr<AddClassesViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<AddClassesViewControllerDelegate>& delegate) {
        m_delegate = delegate;
    }
    std::shared_ptr<ui::LayoutConstraint> statusBarBackgroundHeight() const {
        return m_statusBarBackgroundHeight.lock();
    }
    std::shared_ptr<ui::SearchBar> searchBar() const { return m_searchBar.lock(); }
    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }
    const std::shared_ptr<ClassListParser>& classListParser() const { return m_classListParser; }
    const std::vector<std::string>& searchResults() const { return m_searchResults; }

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    // The table: browse mode while the search text is empty, search mode otherwise.
    std::size_t numberOfSectionsInTableView(const std::shared_ptr<ui::TableView>& tableView) override;
    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>& tableView,
                                               std::size_t section) override;
    std::optional<std::string>
    tableViewTitleForHeaderInSection(const std::shared_ptr<ui::TableView>& tableView,
                                     std::size_t section) override;
    double tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                            const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                          const ui::IndexPath& indexPath) override;

    // The search bar.
    void searchBarTextDidChange(const std::shared_ptr<ui::SearchBar>& searchBar,
                                const std::string& text) override;
    void searchBarCancelButtonClicked(const std::shared_ptr<ui::SearchBar>& searchBar) override;
    void searchBarSearchButtonClicked(const std::shared_ptr<ui::SearchBar>& searchBar) override;
    // Fills searchResults with the catalogue's entries that hold the text, its spaces removed, ignoring
    // case and diacritics.
    void searchForText(const std::string& searchText);

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;

protected:
    AddClassesViewController() = default;

private:
    // Search mode while the search bar holds any text, spaces included.
    bool isSearching() const;
    const ClassList* catalogue() const;
    // Null for a section the catalogue does not have.
    const std::string* subjectOfSection(std::size_t section) const;
    // The row's title as the mode shows it; empty for a row the data lacks.
    std::string rowText(const ui::IndexPath& indexPath) const;
    // The catalogue's entries folded for the search, once per catalogue the screen shows.
    const std::vector<std::u16string>& foldedEntries();

    std::weak_ptr<AddClassesViewControllerDelegate> m_delegate;
    std::weak_ptr<ui::LayoutConstraint> m_statusBarBackgroundHeight;
    std::weak_ptr<ui::SearchBar> m_searchBar;
    std::weak_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ClassListParser> m_classListParser;
    std::vector<std::string> m_searchResults;
    std::vector<std::u16string> m_foldedEntries;
    std::weak_ptr<const ClassList> m_foldedCatalogue;
};
