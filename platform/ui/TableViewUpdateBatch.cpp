/*
 * Records each change twice: as a record in call order with its animation, and in per-kind sets
 * that drop repeats. mismatch checks the data source's new per-section row counts against those
 * sets. newPosition uses the same sets to carry an old row to its new index path. Both rely on
 * newSection to turn old section numbers into new ones. Repeated calls add up, so the same row
 * deleted twice counts as one deletion.
 */
#include "ui/TableViewUpdateBatch.h"

#include "foundation/Format.h"

#include <algorithm>

namespace ui {

void TableViewUpdateBatch::insertRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation) {
    // Numbers are kept as given; nothing is checked until mismatch runs.
    m_insertedRows.insert(rows.begin(), rows.end());
    m_records.push_back({TableViewUpdateRecord::Kind::InsertRows, rows, {}, animation, 0});
}

void TableViewUpdateBatch::deleteRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation) {
    m_deletedRows.insert(rows.begin(), rows.end());
    m_records.push_back({TableViewUpdateRecord::Kind::DeleteRows, rows, {}, animation, 0});
}

void TableViewUpdateBatch::reloadRows(const std::vector<IndexPath>& rows, TableViewRowAnimation animation) {
    m_reloadedRows.insert(rows.begin(), rows.end());
    m_records.push_back({TableViewUpdateRecord::Kind::ReloadRows, rows, {}, animation, 0});
}

void TableViewUpdateBatch::insertSections(const std::vector<std::size_t>& sections,
                                          TableViewRowAnimation animation) {
    m_insertedSections.insert(sections.begin(), sections.end());
    m_records.push_back({TableViewUpdateRecord::Kind::InsertSections, {}, sections, animation, 0});
}

void TableViewUpdateBatch::deleteSections(const std::vector<std::size_t>& sections,
                                          TableViewRowAnimation animation) {
    m_deletedSections.insert(sections.begin(), sections.end());
    m_records.push_back({TableViewUpdateRecord::Kind::DeleteSections, {}, sections, animation, 0});
}

void TableViewUpdateBatch::reloadSections(const std::vector<std::size_t>& sections,
                                          TableViewRowAnimation animation) {
    m_reloadedSections.insert(sections.begin(), sections.end());
    m_records.push_back({TableViewUpdateRecord::Kind::ReloadSections, {}, sections, animation, 0});
}

bool TableViewUpdateBatch::isAnimated() const {
    // An empty batch, or one made only with None animations, is not animated.
    return std::any_of(m_records.begin(), m_records.end(),
                       [](const auto& record) { return record.animation != TableViewRowAnimation::None; });
}

std::optional<std::size_t> TableViewUpdateBatch::newSection(std::size_t oldSection,
                                                            std::size_t oldSectionCount) const {
    if (oldSection >= oldSectionCount || m_deletedSections.count(oldSection))
        return std::nullopt;
    // The old sections that stay, in order, fill the new positions that were not inserted.
    std::size_t kept = 0;
    // Example: 4 old sections, section 1 deleted, and a section inserted at 0. For old section 2,
    // kept is 1, since only section 0 before it stays. Position 0 is skipped as inserted, position
    // 1 uses up kept, and position 2 is returned. This matches the new order [inserted, 0, 2, 3].
    for (std::size_t s = 0; s < oldSection; ++s) {
        if (!m_deletedSections.count(s))
            ++kept;
    }
    std::size_t position = 0;
    // Ends because only finitely many positions are inserted, and each position that is not
    // inserted takes one kept section.
    for (;; ++position) {
        if (m_insertedSections.count(position))
            continue;
        if (kept == 0)
            return position;
        --kept;
    }
}

std::optional<std::string> TableViewUpdateBatch::mismatch(const std::vector<std::size_t>& oldCounts,
                                                          const std::vector<std::size_t>& newCounts) const {
    // Checks run in a fixed order, and only the first failure is reported. First come the
    // old-numbered deletes and reloads, then the section count, then inserts against the new
    // counts, then the row balance of each surviving section.
    auto oldSections = oldCounts.size();
    for (auto section : m_deletedSections) {
        if (section >= oldSections)
            return foundation::format("Invalid update: there is no section %lu to delete (%lu sections).",
                                      static_cast<unsigned long>(section),
                                      static_cast<unsigned long>(oldSections));
    }
    for (auto section : m_reloadedSections) {
        if (section >= oldSections)
            return foundation::format("Invalid update: there is no section %lu to reload (%lu sections).",
                                      static_cast<unsigned long>(section),
                                      static_cast<unsigned long>(oldSections));
    }
    for (const auto* rows : {&m_deletedRows, &m_reloadedRows}) {
        for (const auto& row : *rows) {
            if (row.section() >= oldSections || row.row() >= oldCounts[row.section()])
                return foundation::format("Invalid update: there is no row %@ to %@ before the update.",
                                          row.description(), rows == &m_deletedRows ? "delete" : "reload");
        }
    }
    // Cannot underflow: every deleted section was just checked to be below the old count, and the
    // set holds each one once. So at most oldSections are subtracted.
    std::size_t expectedSections = oldSections - m_deletedSections.size() + m_insertedSections.size();
    if (newCounts.size() != expectedSections)
        return foundation::format(
            "Invalid update: invalid number of sections. The number of sections contained in the table view "
            "after "
            "the update (%lu) must be equal to the number of sections contained in the table view before the "
            "update "
            "(%lu), plus or minus the number of sections inserted or deleted (%lu inserted, %lu deleted).",
            static_cast<unsigned long>(newCounts.size()), static_cast<unsigned long>(oldSections),
            static_cast<unsigned long>(m_insertedSections.size()),
            static_cast<unsigned long>(m_deletedSections.size()));
    for (auto section : m_insertedSections) {
        if (section >= newCounts.size())
            return foundation::format("Invalid update: there is no section %lu after the update to insert.",
                                      static_cast<unsigned long>(section));
    }
    for (const auto& row : m_insertedRows) {
        if (row.section() >= newCounts.size() || row.row() >= newCounts[row.section()])
            return foundation::format("Invalid update: there is no row %@ after the update to insert.",
                                      row.description());
    }
    // Deleted sections have no new position, and reloaded sections are not balanced, so any new
    // count passes for them.
    for (std::size_t old = 0; old < oldSections; ++old) {
        auto section = newSection(old, oldSections);
        if (!section || m_reloadedSections.count(old))
            continue;
        // Deleted rows are counted by old section number and inserted rows by new section number,
        // matching how each is numbered.
        auto deleted =
            static_cast<std::size_t>(std::count_if(m_deletedRows.begin(), m_deletedRows.end(),
                                                   [old](const auto& row) { return row.section() == old; }));
        auto inserted = static_cast<std::size_t>(
            std::count_if(m_insertedRows.begin(), m_insertedRows.end(),
                          [&](const auto& row) { return row.section() == *section; }));
        // Example: a section of 5 rows with 2 deleted and 1 inserted must now report 4, since 4 +
        // 2 equals 5 + 1.
        if (newCounts[*section] + deleted != oldCounts[old] + inserted)
            return foundation::format(
                "Invalid update: invalid number of rows in section %lu. The number of rows contained in an "
                "existing "
                "section after the update (%lu) must be equal to the number of rows contained in that "
                "section before "
                "the update (%lu), plus or minus the number of rows inserted or deleted from that section "
                "(%lu "
                "inserted, %lu deleted).",
                static_cast<unsigned long>(*section), static_cast<unsigned long>(newCounts[*section]),
                static_cast<unsigned long>(oldCounts[old]), static_cast<unsigned long>(inserted),
                static_cast<unsigned long>(deleted));
    }
    return std::nullopt;
}

std::optional<IndexPath> TableViewUpdateBatch::newPosition(const IndexPath& old,
                                                           const std::vector<std::size_t>& oldCounts) const {
    // Reloaded rows, and rows of reloaded sections, are treated like deleted ones here: no
    // position carries over.
    if (m_deletedRows.count(old) || m_reloadedRows.count(old) || m_reloadedSections.count(old.section()))
        return std::nullopt;
    auto section = newSection(old.section(), oldCounts.size());
    if (!section)
        return std::nullopt;
    // Remove the deleted rows before it, then make room for the rows inserted at or before its place.
    std::size_t row = old.row();
    // Example: row 3 of section 0, with old row 1 deleted and new row 0 inserted, drops to 2 and
    // then rises to 3.
    row -= static_cast<std::size_t>(
        std::count_if(m_deletedRows.begin(), m_deletedRows.end(), [&](const auto& deleted) {
            return deleted.section() == old.section() && deleted.row() < old.row();
        }));
    // Each bump compares with the already bumped value, so when several rows are inserted the
    // set's iteration order affects the result.
    for (const auto& inserted : m_insertedRows) {
        if (inserted.section() == *section && inserted.row() <= row)
            ++row;
    }
    return IndexPath(row, *section);
}

} // namespace ui
