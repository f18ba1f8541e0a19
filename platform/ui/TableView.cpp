/*
 * Runs a scrolling table that asks a data source for section counts, row counts and cells, and
 * asks a delegate for heights, header views and selection and display events. Work is driven by
 * dirty flags (m_needsReload, m_needsGeometry, m_rowsNeedLayout) that layoutRows clears: it
 * rebuilds m_geometry when needed, measures only the rows in the visible rect, sets the content
 * size, and places cells, section headers, table header and footer. Cells leave through retireCell
 * into m_reusePool and come back through makeCell or the m_preparedCells map that measuring fills.
 * Row and section edits are gathered into a batch by beginUpdates and endUpdates, checked against
 * the data source's new counts, and remapped onto selection and visible cells before the next
 * layout. Taps and swipes on cells drive selection and a single Delete confirmation row.
 */
#include "ui/TableView.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "ui/Animator.h"
#include "ui/Coder.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewHeaderFooterView.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

namespace {

// Resets a flag when the scope ends, also when a data source throws.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    // A reference to the caller's flag, so the guard must not outlive that flag.
    bool& m_flag;
};

// Measuring rows can move the rows below into view; it settles long before this many rounds.
constexpr int MaximumMeasuringRounds = 64;

} // namespace

TableView::TableView(TableViewStyle style) : m_style(style) {
    setBackgroundColor(graphics::Color::whiteColor());
}

TableView::~TableView() = default;

std::shared_ptr<TableView> TableView::create(const graphics::Rect& frame, TableViewStyle style) {
    auto table = std::shared_ptr<TableView>(new TableView(style));
    table->setFrame(frame);
    return table;
}

std::shared_ptr<TableView> TableView::createWithCoder(const Coder& coder) {
    return decode(std::shared_ptr<TableView>(new TableView(TableViewStyle::Plain)), coder);
}

std::shared_ptr<TableView> TableView::self() {
    // Needs the table to be owned by a shared_ptr already, which create and createWithCoder
    // ensure; otherwise shared_from_this throws std::bad_weak_ptr.
    return std::static_pointer_cast<TableView>(shared_from_this());
}

void TableView::setDataSource(const std::weak_ptr<TableViewDataSource>& dataSource) {
    // Only marks the data stale; counts and cells are read again at the next layout or the next
    // count query.
    m_dataSource = dataSource;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setDelegate(const std::weak_ptr<TableViewDelegate>& delegate) {
    m_delegate = delegate;
    // The table delegate is handed to the base scroll view as its delegate as well.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate));
    // A delegate, when set, answers row and header heights, so every height must be measured
    // again.
    m_needsGeometry = true;
    setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    // Used only when no delegate is set; rowHeightFor and measureRow read it, and a negative value
    // asks the cell to size itself.
    m_rowHeight = height;
    m_needsGeometry = true;
    setNeedsLayout();
}

void TableView::setEstimatedRowHeight(double height) {
    // Used only when no delegate is set; a positive value lets every row start with this estimate
    // instead of being measured at once.
    m_estimatedRowHeight = height;
    m_needsGeometry = true;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    m_sectionHeaderHeight = height;
    m_needsGeometry = true;
    setNeedsLayout();
}

void TableView::setTableHeaderView(const std::shared_ptr<View>& view) {
    // Setting the view already set is a no-op, which keeps the same view from being removed and
    // added again.
    if (m_tableHeaderView == view)
        return;
    if (m_tableHeaderView)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = view;
    if (view)
        addSubview(view);
    // Geometry is not rebuilt: layoutRows reads the header view's frame height again on every
    // pass.
    m_rowsNeedLayout = true;
    setNeedsLayout();
}

void TableView::setTableFooterView(const std::shared_ptr<View>& view) {
    if (m_tableFooterView == view)
        return;
    if (m_tableFooterView)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = view;
    if (view)
        addSubview(view);
    m_rowsNeedLayout = true;
    setNeedsLayout();
}

void TableView::setBackgroundView(const std::shared_ptr<View>& view) {
    if (m_backgroundView == view)
        return;
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = view;
    if (view) {
        view->setFrame(bounds());
        // Index 0 keeps it behind everything; placeCells then inserts cells at index 1 so they
        // stay above it.
        insertSubviewAtIndex(view, 0);
    }
}

// MARK: Data

void TableView::reloadData() {
    m_needsReload = true;
    // Both flags are set by FlagScope guards, so the check also covers calls made from data source
    // or delegate callbacks.
    if (m_inLayout || m_reloading) {
        // A data source reloading from inside a layout or a reload: the running pass reads again.
        m_reloadRequestedDuringLayout = true;
        return;
    }
    {
        // While this flag is set, a reloadData made from the delegate calls in retireCell only
        // records a request instead of recursing.
        FlagScope reloading(m_reloading);
        m_deleteConfirmationRow.reset();
        // Only on-screen cells need their look reset; m_selected is emptied next, so a reload
        // drops every selection and any Delete action.
        for (const auto& indexPath : m_selected)
            setCellSelected(indexPath, false, false);
        m_selected.clear();
        discardVisibleCells();
        discardHeaderViews();
    }
    // Runs after the guard has cleared m_reloading; because m_needsReload is set, layoutRows
    // rebuilds the geometry from the data source.
    layoutRows();
}

// Yields one count per section, in order, or an empty vector when there is no data source or it
// has been destroyed; for example 2 sections holding 3 and 0 rows give {3, 0}.
std::vector<std::size_t> TableView::currentCounts() {
    std::vector<std::size_t> counts;
    auto dataSource = this->dataSource();
    if (!dataSource)
        return counts;
    auto table = self();
    auto sections = dataSource->numberOfSectionsInTableView(table);
    counts.reserve(sections);
    for (std::size_t section = 0; section < sections; ++section)
        counts.push_back(dataSource->tableViewNumberOfRowsInSection(table, section));
    return counts;
}

std::size_t TableView::numberOfSections() {
    // May run a whole layout pass first, so the answer matches what the data source holds now
    // rather than a stale geometry.
    if (m_needsReload || m_needsGeometry)
        layoutRows();
    return m_geometry.numberOfSections();
}

std::size_t TableView::numberOfRowsInSection(std::size_t section) {
    if (m_needsReload || m_needsGeometry)
        layoutRows();
    return m_geometry.numberOfRowsInSection(section);
}

void TableView::reloadGeometry() {
    auto delegate = this->delegate();
    // Heights from before are dropped with the counts; every header and row is measured or
    // estimated again below.
    m_geometry.reset(currentCounts());
    m_needsReload = false;
    m_needsGeometry = false;
    m_geometry.setTableHeaderHeight(m_tableHeaderView ? m_tableHeaderView->frame().height() : 0);
    for (std::size_t section = 0; section < m_geometry.numberOfSections(); ++section) {
        measureHeader(section, delegate);
        for (std::size_t row = 0; row < m_geometry.numberOfRowsInSection(section); ++row) {
            IndexPath indexPath(row, section);
            // A positive estimate defers real measuring until the row comes into the visible rect;
            // zero or less measures it now, which may create a cell. With no delegate,
            // m_estimatedRowHeight decides this for all rows at once.
            double estimate = estimatedHeightFor(indexPath, delegate);
            if (estimate > 0)
                m_geometry.setEstimatedRowHeight(indexPath, estimate);
            else
                measureRow(indexPath);
        }
    }
}

void TableView::measureHeader(std::size_t section, const std::shared_ptr<TableViewDelegate>& delegate) {
    // With a delegate, its answer replaces m_sectionHeaderHeight for every section.
    double height =
        delegate ? delegate->tableViewHeightForHeaderInSection(self(), section) : m_sectionHeaderHeight;
    // A negative height means automatic: DefaultSectionHeaderHeight when the section has a header
    // view or title, else 0. This builds and caches the header view as a side effect.
    if (height < 0)
        height = headerViewFor(section) ? DefaultSectionHeaderHeight : 0;
    m_geometry.setHeaderHeight(section, height);
}

double TableView::rowHeightFor(const IndexPath& indexPath,
                               const std::shared_ptr<TableViewDelegate>& delegate) {
    return delegate ? delegate->tableViewHeightForRowAtIndexPath(self(), indexPath) : m_rowHeight;
}

double TableView::estimatedHeightFor(const IndexPath& indexPath,
                                     const std::shared_ptr<TableViewDelegate>& delegate) {
    return delegate ? delegate->tableViewEstimatedHeightForRowAtIndexPath(self(), indexPath)
                    : m_estimatedRowHeight;
}

// A negative height asks the cell itself: one is made for the row, kept in m_preparedCells so
// placeCells or the pool can use it, and fitted to the table width with a zero height target.
void TableView::measureRow(const IndexPath& indexPath) {
    double height = rowHeightFor(indexPath, delegate());
    if (height < 0) {
        // operator[] inserts an empty entry on first use, so a cell made by an earlier measure of
        // the same row is reused.
        auto& cell = m_preparedCells[indexPath];
        if (!cell)
            cell = makeCell(indexPath);
        height = cell->systemLayoutSizeFittingSize({bounds().width(), 0}).height;
    }
    m_geometry.setRowHeight(indexPath, height);
}

// Repeats because measuring changes heights and so which rows fall between top and bottom; for
// example a row estimated at 44 measured at 20 pulls the next row up into range. Stops when a
// round measures nothing or after MaximumMeasuringRounds, and reports whether any row was
// measured.
bool TableView::measureRowsBetween(double top, double bottom) {
    bool measured = false;
    for (int round = 0; round < MaximumMeasuringRounds; ++round) {
        bool measuredNow = false;
        for (const auto& indexPath : m_geometry.rowsBetween(top, bottom)) {
            if (m_geometry.isRowMeasured(indexPath))
                continue;
            measureRow(indexPath);
            measuredNow = true;
        }
        if (!measuredNow)
            break;
        measured = true;
    }
    return measured;
}

graphics::Rect TableView::visibleContentRect() const {
    // Bounds serve as the visible part of the content; rowsBetween and header pinning use its minY
    // and maxY.
    return bounds();
}

// MARK: Layout

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    layoutRows();
}

void TableView::layoutRowsIfNeeded() {
    // Query methods call this so their answers match the current data without forcing a pass when
    // nothing is dirty.
    if (m_needsReload || m_needsGeometry || m_rowsNeedLayout)
        layoutRows();
}

void TableView::layoutRows() {
    // A nested call from a data source or delegate callback during a pass is ignored; reloadData
    // records such requests instead.
    if (m_inLayout)
        return;
    {
        FlagScope inLayout(m_inLayout);
        if (m_needsReload || m_needsGeometry)
            reloadGeometry();
        // Read again every pass, so a resized header view moves the rows without a reload.
        double headerHeight = m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
        if (headerHeight != m_geometry.tableHeaderHeight())
            m_geometry.setTableHeaderHeight(headerHeight);
        m_geometry.setTableFooterHeight(m_tableFooterView ? m_tableFooterView->frame().height() : 0);

        auto visible = visibleContentRect();
        // Measures before setting the content size, so the size uses real heights for what is on
        // screen.
        measureRowsBetween(visible.minY(), visible.maxY());
        double contentHeight = m_geometry.contentHeight();
        setContentSize({bounds().width(), contentHeight});
        // For example an offset of 500 in a 400-high view over content that shrinks from 1000 to
        // 600 ends past the content, so the offset is moved back and the rows then in view are
        // measured.
        if (contentHeight < m_lastContentHeight && contentOffset().y > maximumContentOffset().y) {
            // The content shrank under the visible area: come back to its end.
            setContentOffset({contentOffset().x, pulledBack(contentOffset()).y});
            visible = visibleContentRect();
            measureRowsBetween(visible.minY(), visible.maxY());
            setContentSize({bounds().width(), m_geometry.contentHeight()});
        }
        // Kept so the next pass can tell whether the content shrank.
        m_lastContentHeight = m_geometry.contentHeight();

        // Uses the visible rect after any pull-back, so cells match the final offset.
        placeCells(m_geometry.rowsBetween(visible.minY(), visible.maxY()));
        placeHeaders();
        placeTableHeaderAndFooter();
        if (m_backgroundView) {
            m_backgroundView->setFrame(bounds());
            sendSubviewToBack(m_backgroundView);
        }
        // Cells made while measuring rows that did not end up on screen go to the pool, where the
        // data source's next dequeue can find them.
        for (const auto& [indexPath, cell] : m_preparedCells)
            m_reusePool.enqueue(cell);
        m_preparedCells.clear();
        m_rowsNeedLayout = false;
    }
    // Checked after the guard has cleared m_inLayout, so the follow-up reloadData runs instead of
    // being recorded again.
    if (m_reloadRequestedDuringLayout) {
        m_reloadRequestedDuringLayout = false;
        reloadData();
    }
}

void TableView::placeCells(const std::vector<IndexPath>& visible) {
    std::set<IndexPath> wanted(visible.begin(), visible.end());
    std::vector<std::pair<IndexPath, std::shared_ptr<TableViewCell>>> leaving;
    // Leaving cells are taken out of the map first and retired afterwards, so delegate calls in
    // retireCell never run during this iteration.
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        leaving.emplace_back(it->first, it->second);
        it = m_visibleCells.erase(it);
    }
    for (const auto& [indexPath, cell] : leaving)
        retireCell(cell, indexPath);

    double width = bounds().width();
    // Cells go just above the background view; placeHeaders later brings section headers in front
    // of them.
    std::size_t firstCellIndex = m_backgroundView ? 1 : 0;
    for (const auto& indexPath : visible) {
        auto rect = m_geometry.rowRect(indexPath, width);
        auto found = m_visibleCells.find(indexPath);
        // A cell already shown only moves; it is not prepared again and gets no will-display call.
        if (found != m_visibleCells.end()) {
            found->second->setFrame(rect);
            continue;
        }
        std::shared_ptr<TableViewCell> cell;
        // Prefers the cell made while measuring, so the data source is not asked twice for the
        // same row.
        if (auto prepared = m_preparedCells.find(indexPath); prepared != m_preparedCells.end()) {
            cell = prepared->second;
            m_preparedCells.erase(prepared);
        } else {
            cell = makeCell(indexPath);
        }
        prepareCell(cell, indexPath);
        // Set without animation so a new cell appears in place instead of sliding in, even inside
        // an update animation.
        Animator::withoutAnimation([&] { cell->setFrame(rect); });
        insertSubviewAtIndex(cell, firstCellIndex);
        m_visibleCells[indexPath] = cell;
        // The delegate is told only after the cell is laid out at its final frame.
        cell->layoutIfNeeded();
        if (auto delegate = this->delegate())
            delegate->tableViewWillDisplayCellForRowAtIndexPath(self(), cell, indexPath);
    }
}

// Throws rather than returning null, since every caller uses the cell at once.
std::shared_ptr<TableViewCell> TableView::makeCell(const IndexPath& indexPath) {
    auto dataSource = this->dataSource();
    if (!dataSource)
        throw std::logic_error("the table has no data source to ask for row " + indexPath.description());
    auto cell = dataSource->tableViewCellForRowAtIndexPath(self(), indexPath);
    if (!cell)
        throw std::logic_error("the table's data source returned no cell for row " + indexPath.description());
    return cell;
}

// A recycled cell may carry state from another row, so editing, selection and the Delete action
// are set from the table's state each time.
void TableView::prepareCell(const std::shared_ptr<TableViewCell>& cell, const IndexPath& indexPath) {
    cell->setTableView(self());
    cell->setEditingAnimated(m_editing, false);
    cell->setSelectedAnimated(m_selected.count(indexPath) > 0, false);
    if (m_deleteConfirmationRow != indexPath)
        cell->hideDeleteConfirmation();
}

// Tells the delegate, hides any Delete action, detaches the cell and pools it; the pool then holds
// it for reuse.
void TableView::retireCell(const std::shared_ptr<TableViewCell>& cell, const IndexPath& indexPath) {
    if (auto delegate = this->delegate())
        delegate->tableViewDidEndDisplayingCellForRowAtIndexPath(self(), cell, indexPath);
    cell->hideDeleteConfirmation();
    cell->removeFromSuperview();
    m_reusePool.enqueue(cell);
}

void TableView::discardVisibleCells() {
    // Moved out and cleared before retiring, so callbacks see an empty map; clear makes the
    // moved-from map's state definite.
    auto leaving = std::move(m_visibleCells);
    m_visibleCells.clear();
    for (const auto& [indexPath, cell] : leaving)
        retireCell(cell, indexPath);
}

// Null results are cached too, so a section without a header asks the delegate and data source
// once until discardHeaderViews. A delegate's view wins over a title, and an empty title gives no
// view.
std::shared_ptr<View> TableView::headerViewFor(std::size_t section) {
    auto found = m_headerViews.find(section);
    if (found != m_headerViews.end())
        return found->second;
    std::shared_ptr<View> view;
    if (auto delegate = this->delegate())
        view = delegate->tableViewViewForHeaderInSection(self(), section);
    if (!view) {
        if (auto dataSource = this->dataSource()) {
            auto title = dataSource->tableViewTitleForHeaderInSection(self(), section);
            if (title && !title->empty())
                view = TableViewHeaderFooterView::create(*title);
        }
    }
    m_headerViews[section] = view;
    return view;
}

void TableView::discardHeaderViews() {
    // Only shown headers are attached, so only they need removing before the cache is cleared.
    for (auto section : m_shownHeaders) {
        if (auto view = m_headerViews[section])
            view->removeFromSuperview();
    }
    m_shownHeaders.clear();
    m_headerViews.clear();
}

void TableView::placeHeaders() {
    auto visible = visibleContentRect();
    double width = bounds().width();
    // The highest a plain-style header can sit: the top of the visible rect below the content
    // inset.
    double pinnedTop = visible.minY() + adjustedContentInset().top;
    std::set<std::size_t> shown;
    for (std::size_t section = 0; section < m_geometry.numberOfSections(); ++section) {
        double height = m_geometry.headerHeight(section);
        double top = m_geometry.sectionTop(section);
        double bottom = m_geometry.sectionBottom(section);
        // Skips sections with no header height or lying wholly outside the visible rect.
        if (height <= 0 || bottom <= visible.minY() || top >= visible.maxY())
            continue;
        auto view = headerViewFor(section);
        if (!view)
            continue;
        double y = top;
        if (m_style == TableViewStyle::Plain)
            y = std::max(top, std::min(pinnedTop, bottom - height)); // plain tables keep the header on top
        view->setFrame({0, y, width, height});
        // Added only once; later passes only move it.
        if (view->superview().get() != this)
            addSubview(view);
        // Keeps headers in front of cells that scroll under them.
        bringSubviewToFront(view);
        shown.insert(section);
    }
    // Headers shown last pass but not this one are detached; their views stay cached.
    for (auto section : m_shownHeaders) {
        if (!shown.count(section)) {
            if (auto view = m_headerViews[section])
                view->removeFromSuperview();
        }
    }
    m_shownHeaders = std::move(shown);
}

void TableView::placeTableHeaderAndFooter() {
    double width = bounds().width();
    if (m_tableHeaderView)
        m_tableHeaderView->setFrame({0, 0, width, m_tableHeaderView->frame().height()});
    if (m_tableFooterView)
        m_tableFooterView->setFrame(
            {0, m_geometry.tableFooterTop(), width, m_tableFooterView->frame().height()});
}

void TableView::didScroll() {
    // Rows are laid out at once during scrolling instead of waiting for the next layout pass,
    // before the base handling runs.
    m_rowsNeedLayout = true;
    layoutRows();
    ScrollView::didScroll();
}

void TableView::boundsSizeDidChange() {
    ScrollView::boundsSizeDidChange();
    // Only a width change rebuilds geometry: automatic heights and header widths depend on it.
    if (bounds().width() != m_lastWidth) {
        // Automatic heights and header widths depend on the width.
        m_lastWidth = bounds().width();
        m_needsGeometry = true;
    }
    // Any size change, even height only, needs the visible rows placed again.
    m_rowsNeedLayout = true;
}

// MARK: Updates

void TableView::beginUpdates() {
    // Calls nest; only the outermost endUpdates applies the batch.
    ++m_updateDepth;
}

void TableView::endUpdates() {
    // An unmatched endUpdates is ignored.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth > 0)
        return;
    // The batch is moved out and replaced before applying, so edits made from callbacks during
    // applyUpdates start a new batch.
    auto batch = std::move(m_batch);
    m_batch = TableViewUpdateBatch();
    if (!batch.isEmpty())
        applyUpdates(batch);
}

void TableView::addToBatch(const std::function<void(TableViewUpdateBatch&)>& change) {
    // Inside an open beginUpdates the change only joins the batch; on its own it is applied at
    // once as a batch of one.
    beginUpdates();
    change(m_batch);
    endUpdates();
}

void TableView::insertRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& indexPaths,
                                                       TableViewRowAnimation animation) {
    addToBatch([&](auto& batch) { batch.insertRows(indexPaths, animation); });
}

void TableView::deleteRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& indexPaths,
                                                       TableViewRowAnimation animation) {
    addToBatch([&](auto& batch) { batch.deleteRows(indexPaths, animation); });
}

void TableView::reloadRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& indexPaths,
                                                       TableViewRowAnimation animation) {
    addToBatch([&](auto& batch) { batch.reloadRows(indexPaths, animation); });
}

void TableView::insertSectionsWithRowAnimation(const std::vector<std::size_t>& sections,
                                               TableViewRowAnimation animation) {
    addToBatch([&](auto& batch) { batch.insertSections(sections, animation); });
}

void TableView::deleteSectionsWithRowAnimation(const std::vector<std::size_t>& sections,
                                               TableViewRowAnimation animation) {
    addToBatch([&](auto& batch) { batch.deleteSections(sections, animation); });
}

void TableView::reloadSectionsWithRowAnimation(const std::vector<std::size_t>& sections,
                                               TableViewRowAnimation animation) {
    addToBatch([&](auto& batch) { batch.reloadSections(sections, animation); });
}

void TableView::applyUpdates(const TableViewUpdateBatch& batch) {
    // Every record is logged with the time it was applied, even when the batch then fails the
    // count check.
    double now = foundation::RunLoop::main().now();
    for (auto record : batch.records()) {
        record.time = now;
        m_updateLog.push_back(std::move(record));
    }
    if (m_needsReload) {
        // Nothing was shown from the old data: there is nothing to check against or to animate.
        reloadData();
        return;
    }
    // Old counts come from the geometry, that is, from what the table last laid out.
    std::vector<std::size_t> oldCounts;
    for (std::size_t section = 0; section < m_geometry.numberOfSections(); ++section)
        oldCounts.push_back(m_geometry.numberOfRowsInSection(section));
    auto newCounts = currentCounts();
    // A returned text means the batch does not account for the change between the old and the new
    // counts.
    if (auto problem = batch.mismatch(oldCounts, newCounts)) {
        // Show what the data source holds now, then fail loudly: the caller's bookkeeping is wrong.
        reloadData();
        foundation::Log::write("TableView: " + *problem);
        throw std::logic_error(*problem);
    }

    // Selection follows rows to their new positions; rows with no new position drop out.
    std::set<IndexPath> selected;
    for (const auto& indexPath : m_selected) {
        if (auto moved = batch.newPosition(indexPath, oldCounts))
            selected.insert(*moved);
    }
    m_selected = std::move(selected);
    // The Delete action follows its row, or is cleared when the row has no new position.
    if (m_deleteConfirmationRow)
        m_deleteConfirmationRow = batch.newPosition(*m_deleteConfirmationRow, oldCounts);

    // Kept cells are remapped to their new index paths, so layoutRows moves them from their old
    // frames instead of making new ones.
    auto oldCells = std::move(m_visibleCells);
    m_visibleCells.clear();
    std::vector<std::pair<IndexPath, std::shared_ptr<TableViewCell>>> leaving;
    for (const auto& [indexPath, cell] : oldCells) {
        if (auto moved = batch.newPosition(indexPath, oldCounts))
            m_visibleCells[*moved] = cell;
        else
            leaving.emplace_back(indexPath, cell);
    }
    for (const auto& [indexPath, cell] : leaving)
        retireCell(cell, indexPath);
    // Header views are dropped because section indexes may have shifted.
    discardHeaderViews();
    m_needsGeometry = true;

    // Animates only when the batch asks for it and the table is in a window; layout inside the
    // block moves kept cells to their new frames.
    if (batch.isAnimated() && window())
        Animator::animate(RowAnimationDuration, 0, AnimationOptions::None, [this] { layoutRows(); }, {});
    else
        layoutRows();
}

// MARK: Cells

void TableView::registerNibForCellReuseIdentifier(const std::string& nibName, const std::string& identifier) {
    m_reusePool.registerNib(nibName, identifier);
}

void TableView::registerClassForCellReuseIdentifier(const std::string& className,
                                                    const std::string& identifier) {
    m_reusePool.registerClass(className, identifier);
}

void TableView::registerFactoryForCellReuseIdentifier(TableViewReusePool::Factory factory,
                                                      const std::string& identifier) {
    m_reusePool.registerFactory(std::move(factory), identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    // Returns whatever the pool gives, which may be null; the index-path variant below throws
    // instead.
    return m_reusePool.dequeue(identifier);
}

std::shared_ptr<TableViewCell>
TableView::dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier,
                                                         const IndexPath& indexPath) {
    // Unlike the plain dequeue, an empty result here is an error that names the identifier and
    // row.
    auto cell = m_reusePool.dequeue(identifier);
    if (!cell)
        throw std::logic_error("unable to dequeue a cell with identifier '" + identifier + "' for row " +
                               indexPath.description() +
                               ": register an interface file or a class for the identifier first");
    return cell;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
    // Returns null for a row that exists but is not on screen.
    layoutRowsIfNeeded();
    auto found = m_visibleCells.find(indexPath);
    return found == m_visibleCells.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutRowsIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [indexPath, cell] : m_visibleCells)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutRowsIfNeeded();
    std::vector<IndexPath> rows;
    for (const auto& [indexPath, cell] : m_visibleCells)
        rows.push_back(indexPath);
    return rows;
}

// Searches only on-screen cells, one by one, and does not run layout first.
std::optional<IndexPath> TableView::indexPathForCell(const std::shared_ptr<TableViewCell>& cell) {
    for (const auto& [indexPath, shown] : m_visibleCells) {
        if (shown == cell)
            return indexPath;
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(graphics::Point point) {
    layoutRowsIfNeeded();
    // Points left or right of the table's width hit no row.
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    return m_geometry.rowAt(point.y);
}

std::shared_ptr<View> TableView::headerViewForSection(std::size_t section) {
    layoutRowsIfNeeded();
    // Null for sections whose header is not shown now, even when one is cached.
    if (!m_shownHeaders.count(section))
        return nullptr;
    return m_headerViews[section];
}

graphics::Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) {
    // For rows not measured yet, the rect can rest on estimated heights.
    layoutRowsIfNeeded();
    return m_geometry.rowRect(indexPath, bounds().width());
}

graphics::Rect TableView::rectForHeaderInSection(std::size_t section) {
    layoutRowsIfNeeded();
    return m_geometry.headerRect(section, bounds().width());
}

// MARK: Scrolling

double TableView::scrollTarget(const IndexPath& indexPath, TableViewScrollPosition position) {
    auto inset = adjustedContentInset();
    double height = bounds().height();
    // Never negative, even when insets exceed the view's height.
    double visibleHeight = std::max(0.0, height - inset.top - inset.bottom);
    double current = contentOffset().y;
    double target = current;
    // Measuring the rows that will be shown can move the row: settle the target first.
    for (int round = 0; round < MaximumMeasuringRounds; ++round) {
        if (!m_geometry.isRowMeasured(indexPath))
            measureRow(indexPath);
        auto rect = m_geometry.rowRect(indexPath, bounds().width());
        switch (position) {
        case TableViewScrollPosition::Top:
            target = rect.minY() - inset.top;
            break;
        case TableViewScrollPosition::Middle:
            // For example a row from 200 to 244 with no insets and 400 points visible gives 222 -
            // 200 = 22.
            target = rect.midY() - inset.top - visibleHeight / 2;
            break;
        case TableViewScrollPosition::Bottom:
            target = rect.maxY() - inset.top - visibleHeight;
            break;
        case TableViewScrollPosition::None:
            // None scrolls only as far as needed to show the row, and keeps the offset when the
            // row is already fully visible.
            if (rect.minY() < current + inset.top)
                target = rect.minY() - inset.top;
            else if (rect.maxY() > current + inset.top + visibleHeight)
                target = rect.maxY() - inset.top - visibleHeight;
            else
                target = current;
            break;
        }
        // Stops when the rows around the target needed no new measuring, so the target will not
        // move again.
        if (!measureRowsBetween(target, target + height))
            break;
    }
    // Updated so the clamp below works with the height after measuring.
    setContentSize({bounds().width(), m_geometry.contentHeight()});
    return std::clamp(target, minimumContentOffset().y, maximumContentOffset().y);
}

void TableView::scrollToRowAtIndexPathAtScrollPositionAnimated(const IndexPath& indexPath,
                                                               TableViewScrollPosition position,
                                                               bool animated) {
    layoutRowsIfNeeded();
    // A missing row is logged and ignored rather than thrown.
    if (!m_geometry.contains(indexPath)) {
        foundation::Log::write("TableView: cannot scroll to row " + indexPath.description() +
                               ", which does not exist");
        return;
    }
    double target = scrollTarget(indexPath, position);
    setContentOffsetAnimated({contentOffset().x, target}, animated);
}

// Scrolls as little as needed without animation, then lays out so the cell exists; returns null
// for rows that do not exist.
std::shared_ptr<View> TableView::revealRow(std::size_t row, std::size_t section) {
    IndexPath indexPath(row, section);
    layoutRowsIfNeeded();
    if (!m_geometry.contains(indexPath))
        return nullptr;
    scrollToRowAtIndexPathAtScrollPositionAnimated(indexPath, TableViewScrollPosition::None, false);
    layoutRowsIfNeeded();
    return cellForRowAtIndexPath(indexPath);
}

// MARK: Selection

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    // m_selected is ordered, so this is the smallest selected index path.
    if (m_selected.empty())
        return std::nullopt;
    return *m_selected.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    return {m_selected.begin(), m_selected.end()};
}

void TableView::setCellSelected(const IndexPath& indexPath, bool selected, bool animated) {
    // Only on-screen cells change; off-screen rows get their state in prepareCell when shown.
    auto found = m_visibleCells.find(indexPath);
    if (found != m_visibleCells.end())
        found->second->setSelectedAnimated(selected, animated);
}

void TableView::selectRowAtIndexPathAnimatedScrollPosition(const std::optional<IndexPath>& indexPath,
                                                           bool animated, TableViewScrollPosition position) {
    layoutRowsIfNeeded();
    // A null index path clears every selection, without any delegate calls.
    if (!indexPath) {
        for (const auto& selected : m_selected)
            setCellSelected(selected, false, animated);
        m_selected.clear();
        return;
    }
    if (!m_geometry.contains(*indexPath)) {
        foundation::Log::write("TableView: cannot select row " + indexPath->description() +
                               ", which does not exist");
        return;
    }
    // In single selection every other row is cleared first.
    if (!allowsMultipleSelectionNow()) {
        for (const auto& selected : m_selected) {
            if (selected != *indexPath)
                setCellSelected(selected, false, animated);
        }
        m_selected.clear();
    }
    m_selected.insert(*indexPath);
    setCellSelected(*indexPath, true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPathAtScrollPositionAnimated(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPathAnimated(const IndexPath& indexPath, bool animated) {
    // Makes no delegate call; only cellTapped reports deselection.
    m_selected.erase(indexPath);
    setCellSelected(indexPath, false, animated);
}

bool TableView::allowsSelectionNow() const {
    // Multiple selection implies selection, so either flag allows taps.
    if (m_editing)
        return m_allowsSelectionDuringEditing || m_allowsMultipleSelectionDuringEditing;
    return m_allowsSelection || m_allowsMultipleSelection;
}

bool TableView::allowsMultipleSelectionNow() const {
    return m_editing ? m_allowsMultipleSelectionDuringEditing : m_allowsMultipleSelection;
}

// MARK: Editing

void TableView::setEditingAnimated(bool editing, bool animated) {
    // Any change of mode clears the selection and any Delete action.
    if (editing == m_editing)
        return;
    m_editing = editing;
    hideDeleteConfirmation();
    for (const auto& indexPath : m_selected)
        setCellSelected(indexPath, false, animated);
    m_selected.clear();
    for (const auto& [indexPath, cell] : m_visibleCells)
        cell->setEditingAnimated(editing, animated);
}

TableViewCellEditingStyle TableView::editingStyleFor(const IndexPath& indexPath) {
    // The data source can veto editing first; then the delegate decides; without one, rows are
    // deletable only while editing.
    if (auto dataSource = this->dataSource();
        dataSource && !dataSource->tableViewCanEditRowAtIndexPath(self(), indexPath))
        return TableViewCellEditingStyle::None;
    if (auto delegate = this->delegate())
        return delegate->tableViewEditingStyleForRowAtIndexPath(self(), indexPath);
    return m_editing ? TableViewCellEditingStyle::Delete : TableViewCellEditingStyle::None;
}

// MARK: Input

void TableView::cellTapped(const std::shared_ptr<TableViewCell>& cell) {
    auto indexPath = indexPathForCell(cell);
    if (!indexPath)
        return;
    if (m_deleteConfirmationRow) {
        // A tap while a Delete action shows only puts the row back.
        hideDeleteConfirmation();
        return;
    }
    if (!allowsSelectionNow())
        return;
    auto table = self();
    auto delegate = this->delegate();
    // In multiple selection a tap on a selected row toggles it off.
    if (allowsMultipleSelectionNow() && m_selected.count(*indexPath)) {
        deselectRowAtIndexPathAnimated(*indexPath, false);
        if (delegate)
            delegate->tableViewDidDeselectRowAtIndexPath(table, *indexPath);
        return;
    }
    if (!allowsMultipleSelectionNow()) {
        // Other rows are deselected with delegate calls before the tapped row is selected.
        auto previous = m_selected;
        previous.erase(*indexPath);
        for (const auto& row : previous) {
            deselectRowAtIndexPathAnimated(row, false);
            if (delegate)
                delegate->tableViewDidDeselectRowAtIndexPath(table, row);
        }
    }
    // A tap on the already selected row in single selection selects it again and calls didSelect
    // again.
    m_selected.insert(*indexPath);
    setCellSelected(*indexPath, true, false);
    if (delegate)
        delegate->tableViewDidSelectRowAtIndexPath(table, *indexPath);
}

bool TableView::cellSwiped(const std::shared_ptr<TableViewCell>& cell, SwipeDirection direction) {
    auto indexPath = indexPathForCell(cell);
    if (!indexPath)
        return false;
    // A right swipe only ever hides the Delete action of the same row.
    if (direction == SwipeDirection::Right && m_deleteConfirmationRow == indexPath) {
        hideDeleteConfirmation();
        return true;
    }
    // A swipe left shows a Delete action only outside editing mode.
    if (direction != SwipeDirection::Left || m_editing)
        return false;
    if (editingStyleFor(*indexPath) != TableViewCellEditingStyle::Delete)
        return false;
    // Any other row's Delete action is hidden first, so at most one row shows it.
    hideDeleteConfirmation();
    std::string title = "Delete";
    if (auto delegate = this->delegate())
        title = delegate->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(self(), *indexPath);
    cell->showDeleteConfirmation(title);
    m_deleteConfirmationRow = indexPath;
    return true;
}

void TableView::deleteConfirmed(const std::shared_ptr<TableViewCell>& cell) {
    // The row is not removed here; only the data source is told to commit.
    auto indexPath = indexPathForCell(cell);
    hideDeleteConfirmation();
    auto dataSource = this->dataSource();
    if (indexPath && dataSource)
        dataSource->tableViewCommitEditingStyleForRowAtIndexPath(self(), TableViewCellEditingStyle::Delete,
                                                                 *indexPath);
}

void TableView::hideDeleteConfirmation() {
    if (!m_deleteConfirmationRow)
        return;
    // The row may be off screen; the stored row is cleared either way.
    auto found = m_visibleCells.find(*m_deleteConfirmationRow);
    m_deleteConfirmationRow.reset();
    if (found != m_visibleCells.end())
        found->second->hideDeleteConfirmation();
}

bool TableView::handleTap(graphics::Point) {
    // Consumes a tap only to dismiss a Delete action.
    if (!m_deleteConfirmationRow)
        return false;
    hideDeleteConfirmation();
    return true;
}

// MARK: Interface files

bool TableView::applyProperty(const std::string& name, const nlohmann::json& value, const Coder& coder) {
    // Sets fields directly without marking layout dirty; unknown names pass to ScrollView, and
    // true means the name was handled.
    if (name == "rowHeight")
        m_rowHeight = coder.number(value, name);
    else if (name == "estimatedRowHeight")
        m_estimatedRowHeight = coder.number(value, name);
    else if (name == "sectionHeaderHeight")
        m_sectionHeaderHeight = coder.number(value, name);
    else if (name == "style") {
        auto style = coder.string(value, name);
        if (style != "plain" && style != "grouped")
            coder.fail("'style' must be plain or grouped");
        m_style = style == "plain" ? TableViewStyle::Plain : TableViewStyle::Grouped;
    } else if (name == "separatorStyle") {
        auto style = coder.string(value, name);
        if (style != "none" && style != "singleLine")
            coder.fail("'separatorStyle' must be none or singleLine");
        m_separatorStyle =
            style == "none" ? TableViewCellSeparatorStyle::None : TableViewCellSeparatorStyle::SingleLine;
    } else if (name == "separatorColor")
        m_separatorColor = coder.color(value, name);
    else if (name == "separatorInset")
        m_separatorInset = coder.insets(value, name);
    else if (name == "allowsSelection")
        m_allowsSelection = coder.boolean(value, name);
    else if (name == "allowsMultipleSelection")
        m_allowsMultipleSelection = coder.boolean(value, name);
    else if (name == "allowsSelectionDuringEditing")
        m_allowsSelectionDuringEditing = coder.boolean(value, name);
    else if (name == "allowsMultipleSelectionDuringEditing")
        m_allowsMultipleSelectionDuringEditing = coder.boolean(value, name);
    else
        return ScrollView::applyProperty(name, value, coder);
    return true;
}

} // namespace ui
