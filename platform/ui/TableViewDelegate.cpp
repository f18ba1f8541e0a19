/*
 * Default delegate answers, each read straight from the table's own properties. The index path and
 * section arguments are ignored, so every row and every header of a table gets the same value.
 */
#include "ui/TableViewDelegate.h"

#include "ui/TableView.h"

namespace ui {

double TableViewDelegate::tableViewHeightForRowAtIndexPath(const std::shared_ptr<TableView>& tableView,
                                                           const IndexPath&) {
    return tableView->rowHeight();
}

double
TableViewDelegate::tableViewEstimatedHeightForRowAtIndexPath(const std::shared_ptr<TableView>& tableView,
                                                             const IndexPath&) {
    return tableView->estimatedRowHeight();
}

double TableViewDelegate::tableViewHeightForHeaderInSection(const std::shared_ptr<TableView>& tableView,
                                                            std::size_t) {
    return tableView->sectionHeaderHeight();
}

TableViewCellEditingStyle
TableViewDelegate::tableViewEditingStyleForRowAtIndexPath(const std::shared_ptr<TableView>& tableView,
                                                          const IndexPath&) {
    // Read on each call, so the answer follows the table's editing state at the moment it is
    // asked.
    return tableView->isEditing() ? TableViewCellEditingStyle::Delete : TableViewCellEditingStyle::None;
}

} // namespace ui
