#pragma once

#include "ui/IndexPath.h"
#include "ui/TableViewTypes.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class TableView;
class TableViewCell;

// What a table shows. The row count and the cells are required; the rest is optional: one section, no
// section titles, every row editable, and a commit that does nothing.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<TableView>& tableView,
                                                       std::size_t section) = 0;
    // Must return a cell: a table that gets none fails with std::logic_error.
    virtual std::shared_ptr<TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<TableView>& tableView,
                                   const IndexPath& indexPath) = 0;

    virtual std::size_t numberOfSectionsInTableView(const std::shared_ptr<TableView>&) { return 1; }
    // A section with a title gets a header showing it (unless the delegate gives a header view).
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(const std::shared_ptr<TableView>&,
                                                                        std::size_t) {
        return std::nullopt;
    }
    virtual bool tableViewCanEditRowAtIndexPath(const std::shared_ptr<TableView>&, const IndexPath&) {
        return true;
    }
    // The user confirmed an edit of the row: the Delete action revealed by a swipe, for instance.
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(const std::shared_ptr<TableView>&,
                                                              TableViewCellEditingStyle, const IndexPath&) {}
};

} // namespace ui
