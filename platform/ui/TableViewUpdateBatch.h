#pragma once

#include "ui/IndexPath.h"
#include "ui/TableViewUpdateRecord.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

// The row and section changes made between beginUpdates and endUpdates. Deleted and reloaded rows and
// sections are numbered as before the updates, inserted ones as after. Checks the data source's new
// counts against the changes and maps old positions to new ones.
class TableViewUpdateBatch {
public:
    void insertRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
    void deleteRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
    void reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
    void insertSections(const std::vector<std::size_t>& sections, TableViewRowAnimation animation);
    void deleteSections(const std::vector<std::size_t>& sections, TableViewRowAnimation animation);
    void reloadSections(const std::vector<std::size_t>& sections, TableViewRowAnimation animation);

    bool isEmpty() const { return m_records.empty(); }
    const std::vector<TableViewUpdateRecord>& records() const { return m_records; }
    bool isAnimated() const;

    // The reason the changes do not lead from the old counts to the new ones; nothing when they do.
    std::optional<std::string> mismatch(const std::vector<std::size_t>& oldCounts,
                                        const std::vector<std::size_t>& newCounts) const;
    // Where an old row is after the updates; nothing when it was deleted or reloaded (in itself or
    // with its section).
    std::optional<IndexPath> newPosition(const IndexPath& old,
                                         const std::vector<std::size_t>& oldCounts) const;

private:
    std::optional<std::size_t> newSection(std::size_t oldSection, std::size_t oldSectionCount) const;

    std::set<IndexPath> m_insertedRows;
    std::set<IndexPath> m_deletedRows;
    std::set<IndexPath> m_reloadedRows;
    std::set<std::size_t> m_insertedSections;
    std::set<std::size_t> m_deletedSections;
    std::set<std::size_t> m_reloadedSections;
    std::vector<TableViewUpdateRecord> m_records;
};

} // namespace ui
