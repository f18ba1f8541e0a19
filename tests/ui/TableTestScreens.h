/*
 * Provides a configurable table screen and a row-name helper for the table tests. ListScreen is
 * data source and delegate of the table it builds in loadView. Each answer it gives comes from a
 * public field a test fills, such as sections, titles, header factories, height functions or an
 * optional editing style. When a field is unset, it falls back to the base TableViewDelegate
 * answer or to a plain dequeued cell. It also counts cell and height requests and journals
 * selections, deselections and commits, so tests can check what the table asked for and in what
 * order.
 */
#pragma once

#include "ui/IndexPath.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"
#include "ui/ViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A screen with one table over its whole view, whose rows, titles, header views and heights a test
// sets, and which writes down what the table asked and told it.
class ListScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The constructor is private, so this is the only way to make one, and shared_from_this works
    // in loadView.
    static std::shared_ptr<ListScreen> create(std::vector<std::vector<std::string>> sections) {
        auto screen = std::shared_ptr<ListScreen>(new ListScreen());
        screen->sections = std::move(sections);
        return screen;
    }

    // What the table shows; tests change it and then tell the table.
    std::vector<std::vector<std::string>> sections;
    // Maps a section index to its header title; a section missing here gets no title.
    std::map<std::size_t, std::string> titles;
    // Maps a section index to a factory called on each request, so each request gets a fresh view;
    // a missing section gets none.
    std::map<std::size_t, std::function<std::shared_ptr<ui::View>()>> headerViews;
    std::function<double(const ui::IndexPath&)> height;   // unset: the table's own
    std::function<double(const ui::IndexPath&)> estimate; // unset: the table's own
    // Unset: the base delegate's editing style.
    std::optional<ui::TableViewCellEditingStyle> editingStyle;
    // Called after the commit is journaled; a test uses it to change sections and update the
    // table.
    std::function<void(const ui::IndexPath&)> onCommit;
    // Makes the row's cell; unset: a plain cell with the row's text, from a registered factory.
    std::function<std::shared_ptr<ui::TableViewCell>(const std::shared_ptr<ui::TableView>&,
                                                     const ui::IndexPath&)>
        makeCell;
    // Called in loadView after the data source and delegate are set and before the table is added
    // to the view, for registrations and settings a test needs in place early.
    std::function<void(const std::shared_ptr<ui::TableView>&)> setUpTable;

    // Counts how often each index path was asked for a cell, including cells built by makeCell.
    // Kept in IndexPath order, so iterating lists section 0's rows before section 1's.
    std::map<ui::IndexPath, int> cellRequests;
    // Counts calls to the height method, whether or not height is set.
    int heightRequests = 0;
    std::vector<std::string> journal;

    std::shared_ptr<ui::TableView> table;

    void loadView() override {
        auto view = ui::View::create(ui::Screen::main().bounds());
        table = ui::TableView::create(view->bounds());
        // The default cell path dequeues identifier "Plain" for an index path, and that form of
        // dequeue requires this registration.
        table->registerFactoryForCellReuseIdentifier(
            [](const std::string& identifier) {
                return ui::TableViewCell::create(ui::TableViewCellStyle::Default, identifier);
            },
            "Plain");
        auto self = std::static_pointer_cast<ListScreen>(shared_from_this());
        table->setDataSource(self);
        table->setDelegate(self);
        if (setUpTable)
            setUpTable(table);
        view->addSubview(table);
        setView(view);
    }

    std::string textAt(const ui::IndexPath& indexPath) const {
        // at() throws std::out_of_range for a section or row that sections does not hold.
        return sections.at(indexPath.section()).at(indexPath.row());
    }

    std::size_t numberOfSectionsInTableView(const std::shared_ptr<ui::TableView>&) override {
        return sections.size();
    }
    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>&,
                                               std::size_t section) override {
        return sections.at(section).size();
    }
    std::shared_ptr<ui::TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                   const ui::IndexPath& indexPath) override {
        // Counted before makeCell runs, so custom cells count too.
        ++cellRequests[indexPath];
        if (makeCell)
            return makeCell(tableView, indexPath);
        auto cell = tableView->dequeueReusableCellWithIdentifierForIndexPath("Plain", indexPath);
        cell->textLabel()->setText(textAt(indexPath));
        return cell;
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(const std::shared_ptr<ui::TableView>&,
                                                                std::size_t section) override {
        auto found = titles.find(section);
        // Without a title this returns nullopt; a section with neither a title nor a header view
        // gets no header.
        return found == titles.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void tableViewCommitEditingStyleForRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                                      ui::TableViewCellEditingStyle style,
                                                      const ui::IndexPath& indexPath) override {
        // Example entry: committing Delete on row 1 of section 0 gives "commit delete [0, 1]",
        // because IndexPath's description lists the section first.
        journal.push_back(std::string("commit ") +
                          (style == ui::TableViewCellEditingStyle::Delete ? "delete" : "other") + " " +
                          indexPath.description());
        if (onCommit)
            onCommit(indexPath);
    }

    double tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                            const ui::IndexPath& indexPath) override {
        ++heightRequests;
        return height ? height(indexPath)
                      : TableViewDelegate::tableViewHeightForRowAtIndexPath(tableView, indexPath);
    }
    double tableViewEstimatedHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                     const ui::IndexPath& indexPath) override {
        return estimate ? estimate(indexPath)
                        : TableViewDelegate::tableViewEstimatedHeightForRowAtIndexPath(tableView, indexPath);
    }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(const std::shared_ptr<ui::TableView>&,
                                                              std::size_t section) override {
        auto found = headerViews.find(section);
        return found == headerViews.end() ? nullptr : found->second();
    }
    void tableViewDidSelectRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                          const ui::IndexPath& indexPath) override {
        journal.push_back("select " + indexPath.description());
    }
    void tableViewDidDeselectRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                            const ui::IndexPath& indexPath) override {
        journal.push_back("deselect " + indexPath.description());
    }
    ui::TableViewCellEditingStyle
    tableViewEditingStyleForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                           const ui::IndexPath& indexPath) override {
        return editingStyle ? *editingStyle
                            : TableViewDelegate::tableViewEditingStyleForRowAtIndexPath(tableView, indexPath);
    }

private:
    ListScreen() = default;
};

// Rows named by a prefix and a number: "A0", "A1", ...
inline std::vector<std::string> rowsNamed(const std::string& prefix, std::size_t count) {
    // A count of 0 gives an empty list.
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(prefix + std::to_string(i));
    return rows;
}
