#pragma once

#include "ui/IndexPath.h"
#include "ui/RowContainer.h"
#include "ui/ScrollView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TableViewGeometry.h"
#include "ui/TableViewReusePool.h"
#include "ui/TableViewTypes.h"
#include "ui/TableViewUpdateBatch.h"
#include "ui/TableViewUpdateRecord.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

class TableViewCell;

// A scroll view of rows in sections. The cells of the visible rows and the headers of the visible
// sections are real subviews, placed by the table's layout; cells that scroll away go back to the
// reuse pool. The data is read again by reloadData (at once, not on the next layout) and by the row
// and section updates, which check the data source's new counts and fail with std::logic_error when
// they do not match the changes.
//
// Heights: the delegate's height for a row wins, then the table's row height; an automatic height is
// measured from the cell. With an estimated row height, rows are measured only when they are needed
// (shown, or scrolled to).
class TableView : public ScrollView, public RowContainer {
public:
    static constexpr double AutomaticDimension = TableViewAutomaticDimension;
    static constexpr double DefaultRowHeight = 44;
    static constexpr double DefaultSectionHeaderHeight = 28;
    static constexpr double RowAnimationDuration = 0.3;

    static std::shared_ptr<TableView> create(const graphics::Rect& frame = {},
                                             TableViewStyle style = TableViewStyle::Plain);
    static std::shared_ptr<TableView> createWithCoder(const Coder& coder);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::weak_ptr<TableViewDataSource>& dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<TableViewDelegate>& delegate);

    // Heights.
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(double height);
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);

    // Look. The separator inset and the layout margins (View) are the table's own; cells have theirs.
    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style) { m_separatorStyle = style; }
    graphics::Color separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(graphics::Color color) { m_separatorColor = color; }
    graphics::EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const graphics::EdgeInsets& inset) { m_separatorInset = inset; }
    std::shared_ptr<View> tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(const std::shared_ptr<View>& view);
    std::shared_ptr<View> tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(const std::shared_ptr<View>& view);
    // Behind the rows, the size of the table, not scrolled with the content.
    std::shared_ptr<View> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(const std::shared_ptr<View>& view);

    // Data.
    void reloadData();
    std::size_t numberOfSections();
    std::size_t numberOfRowsInSection(std::size_t section);
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& indexPaths,
                                                TableViewRowAnimation animation);
    void deleteRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& indexPaths,
                                                TableViewRowAnimation animation);
    void reloadRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& indexPaths,
                                                TableViewRowAnimation animation);
    void insertSectionsWithRowAnimation(const std::vector<std::size_t>& sections,
                                        TableViewRowAnimation animation);
    void deleteSectionsWithRowAnimation(const std::vector<std::size_t>& sections,
                                        TableViewRowAnimation animation);
    void reloadSectionsWithRowAnimation(const std::vector<std::size_t>& sections,
                                        TableViewRowAnimation animation);
    // Every update made so far, oldest first.
    const std::vector<TableViewUpdateRecord>& updateLog() const { return m_updateLog; }

    // Cells.
    void registerNibForCellReuseIdentifier(const std::string& nibName, const std::string& identifier);
    // A class of the class registry that builds a TableViewCell ("TableViewCell" is one).
    void registerClassForCellReuseIdentifier(const std::string& className, const std::string& identifier);
    void registerFactoryForCellReuseIdentifier(TableViewReusePool::Factory factory,
                                               const std::string& identifier);
    // A cell waiting for reuse, else a new one when the identifier is registered, else null.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // As above, but the identifier must be registered: fails with std::logic_error otherwise.
    std::shared_ptr<TableViewCell>
    dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier, const IndexPath& indexPath);
    // The cell showing the row; null when the row is not visible.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::optional<IndexPath> indexPathForCell(const std::shared_ptr<TableViewCell>& cell);
    // The row at a point in the table's content coordinates.
    std::optional<IndexPath> indexPathForRowAtPoint(graphics::Point point);
    // The header view shown for a visible section; null otherwise.
    std::shared_ptr<View> headerViewForSection(std::size_t section);
    graphics::Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    graphics::Rect rectForHeaderInSection(std::size_t section);

    // Scrolls within the content inset; a row that does not exist is logged and ignored.
    void scrollToRowAtIndexPathAtScrollPositionAnimated(const IndexPath& indexPath,
                                                        TableViewScrollPosition position, bool animated);

    // Selection.
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool allows) { m_allowsSelectionDuringEditing = allows; }
    bool allowsMultipleSelectionDuringEditing() const { return m_allowsMultipleSelectionDuringEditing; }
    void setAllowsMultipleSelectionDuringEditing(bool allows) {
        m_allowsMultipleSelectionDuringEditing = allows;
    }
    std::optional<IndexPath> indexPathForSelectedRow() const;
    // In order; empty when no row is selected.
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    // Selection in code tells the delegate nothing.
    void selectRowAtIndexPathAnimatedScrollPosition(const std::optional<IndexPath>& indexPath, bool animated,
                                                    TableViewScrollPosition position);
    void deselectRowAtIndexPathAnimated(const IndexPath& indexPath, bool animated);

    // Editing. Changing the mode clears the selection and hides a revealed Delete action.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing) { setEditingAnimated(editing, false); }
    virtual void setEditingAnimated(bool editing, bool animated);

    // RowContainer.
    std::shared_ptr<View> revealRow(std::size_t row, std::size_t section) override;

    void layoutSubviews() override;
    bool handleTap(graphics::Point point) override;

protected:
    explicit TableView(TableViewStyle style);
    bool applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) override;
    void didScroll() override;
    void boundsSizeDidChange() override;

private:
    friend class TableViewCell;

    std::shared_ptr<TableView> self();
    // Reads the counts, header heights and (without estimates) every row height again.
    void reloadGeometry();
    void measureHeader(std::size_t section, const std::shared_ptr<TableViewDelegate>& delegate);
    void measureRow(const IndexPath& indexPath);
    double rowHeightFor(const IndexPath& indexPath, const std::shared_ptr<TableViewDelegate>& delegate);
    double estimatedHeightFor(const IndexPath& indexPath, const std::shared_ptr<TableViewDelegate>& delegate);
    // Measures the estimated rows that overlap [top, bottom) until the positions settle; true when it
    // measured any.
    bool measureRowsBetween(double top, double bottom);
    graphics::Rect visibleContentRect() const;

    void layoutRowsIfNeeded();
    void layoutRows();
    void placeCells(const std::vector<IndexPath>& visible);
    void placeHeaders();
    void placeTableHeaderAndFooter();
    std::shared_ptr<TableViewCell> makeCell(const IndexPath& indexPath);
    void prepareCell(const std::shared_ptr<TableViewCell>& cell, const IndexPath& indexPath);
    void retireCell(const std::shared_ptr<TableViewCell>& cell, const IndexPath& indexPath);
    std::shared_ptr<View> headerViewFor(std::size_t section);
    void discardHeaderViews();
    void discardVisibleCells();

    void applyUpdates(const TableViewUpdateBatch& batch);
    void addToBatch(const std::function<void(TableViewUpdateBatch&)>& change);
    std::vector<std::size_t> currentCounts();
    void setCellSelected(const IndexPath& indexPath, bool selected, bool animated);

    double scrollTarget(const IndexPath& indexPath, TableViewScrollPosition position);

    // Input from the cells.
    void cellTapped(const std::shared_ptr<TableViewCell>& cell);
    bool cellSwiped(const std::shared_ptr<TableViewCell>& cell, SwipeDirection direction);
    void deleteConfirmed(const std::shared_ptr<TableViewCell>& cell);
    void hideDeleteConfirmation();
    TableViewCellEditingStyle editingStyleFor(const IndexPath& indexPath);
    bool allowsSelectionNow() const;
    bool allowsMultipleSelectionNow() const;

    TableViewStyle m_style;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;

    double m_rowHeight = DefaultRowHeight;
    double m_estimatedRowHeight = 0;
    double m_sectionHeaderHeight = AutomaticDimension;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    graphics::Color m_separatorColor = graphics::Color::rgb255(200, 199, 204);
    graphics::EdgeInsets m_separatorInset{0, 15, 0, 0};
    std::shared_ptr<View> m_tableHeaderView;
    std::shared_ptr<View> m_tableFooterView;
    std::shared_ptr<View> m_backgroundView;

    TableViewGeometry m_geometry;
    TableViewReusePool m_reusePool;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> m_visibleCells;
    // Cells made while measuring automatic heights, kept for display in the same layout.
    std::map<IndexPath, std::shared_ptr<TableViewCell>> m_preparedCells;
    std::map<std::size_t, std::shared_ptr<View>> m_headerViews; // by section, since the last reload
    std::set<std::size_t> m_shownHeaders;
    std::set<IndexPath> m_selected;
    std::optional<IndexPath> m_deleteConfirmationRow;

    bool m_needsReload = true;   // the counts and every height are read again
    bool m_needsGeometry = true; // the heights are read again
    bool m_rowsNeedLayout = true;
    bool m_inLayout = false;
    bool m_reloading = false;
    double m_lastContentHeight = 0;
    double m_lastWidth = 0;
    bool m_reloadRequestedDuringLayout = false;
    int m_updateDepth = 0;
    TableViewUpdateBatch m_batch;
    std::vector<TableViewUpdateRecord> m_updateLog;

    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
    bool m_allowsSelectionDuringEditing = false;
    bool m_allowsMultipleSelectionDuringEditing = false;
    bool m_editing = false;
};

} // namespace ui
