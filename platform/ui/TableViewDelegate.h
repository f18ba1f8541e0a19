#pragma once

#include "ui/IndexPath.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/TableViewTypes.h"

#include <cstddef>
#include <memory>
#include <string>

namespace ui {

class TableView;
class TableViewCell;
class View;

// How a table looks and what it does with the user's actions. Every operation is optional; the
// defaults read the table's own properties.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // The row's height; the default is the table's row height, which may be TableViewAutomaticDimension
    // (then the cell is measured).
    virtual double tableViewHeightForRowAtIndexPath(const std::shared_ptr<TableView>& tableView,
                                                    const IndexPath& indexPath);
    // An estimate that lets the table measure only the rows it shows; 0 means none (every row is
    // measured at each reload). The default is the table's estimated row height.
    virtual double tableViewEstimatedHeightForRowAtIndexPath(const std::shared_ptr<TableView>& tableView,
                                                             const IndexPath& indexPath);
    // The default is the table's section-header height; when that is automatic, 28 points for a section
    // with a title or a header view and 0 otherwise.
    virtual double tableViewHeightForHeaderInSection(const std::shared_ptr<TableView>& tableView,
                                                     std::size_t section);
    // A view to show as the section's header, in place of the plain title header.
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(const std::shared_ptr<TableView>&,
                                                                  std::size_t) {
        return nullptr;
    }

    virtual void tableViewWillDisplayCellForRowAtIndexPath(const std::shared_ptr<TableView>&,
                                                           const std::shared_ptr<TableViewCell>&,
                                                           const IndexPath&) {}
    virtual void tableViewDidEndDisplayingCellForRowAtIndexPath(const std::shared_ptr<TableView>&,
                                                                const std::shared_ptr<TableViewCell>&,
                                                                const IndexPath&) {}

    // Sent for the user's taps only, not for selection made in code.
    virtual void tableViewDidSelectRowAtIndexPath(const std::shared_ptr<TableView>&, const IndexPath&) {}
    virtual void tableViewDidDeselectRowAtIndexPath(const std::shared_ptr<TableView>&, const IndexPath&) {}

    // The default is Delete while the table is editing and None otherwise, so a swipe reveals a Delete
    // action only on tables whose delegate asks for the delete style.
    virtual TableViewCellEditingStyle
    tableViewEditingStyleForRowAtIndexPath(const std::shared_ptr<TableView>& tableView,
                                           const IndexPath& indexPath);
    virtual std::string
    tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(const std::shared_ptr<TableView>&,
                                                               const IndexPath&) {
        return "Delete";
    }
};

} // namespace ui
