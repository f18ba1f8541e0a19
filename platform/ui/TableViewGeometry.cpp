/*
 * Keeps each section's header height and row heights, and caches each section's top and each row's
 * offset within its section. Setters that move any offset set a dirty flag. Every position query
 * calls refresh first, which walks all sections once and clears the flag. Measured rows keep their
 * height until reset; estimates only fill rows not yet measured.
 */
#include "ui/TableViewGeometry.h"

#include <algorithm>

namespace ui {

void TableViewGeometry::reset(const std::vector<std::size_t>& rowCounts) {
    // Measurements are dropped with the old sections; the table header and footer heights are
    // kept.
    m_sections.assign(rowCounts.size(), Section{});
    for (std::size_t section = 0; section < rowCounts.size(); ++section)
        m_sections[section].rows.assign(rowCounts[section], Row{});
    m_dirty = true;
}

std::size_t TableViewGeometry::numberOfRowsInSection(std::size_t section) const {
    return section < m_sections.size() ? m_sections[section].rows.size() : 0;
}

bool TableViewGeometry::contains(const IndexPath& indexPath) const {
    return indexPath.section() < m_sections.size() &&
           indexPath.row() < m_sections[indexPath.section()].rows.size();
}

void TableViewGeometry::setTableHeaderHeight(double height) {
    // Negative heights clamp to 0, so TableViewAutomaticDimension (-1) passed here gives a
    // zero-height table header.
    m_tableHeaderHeight = std::max(0.0, height);
    m_dirty = true;
}

void TableViewGeometry::setTableFooterHeight(double height) {
    // No dirty flag: the footer lies below every cached offset, and contentHeight adds it on each
    // call.
    m_tableFooterHeight = std::max(0.0, height);
}

void TableViewGeometry::setHeaderHeight(std::size_t section, double height) {
    if (section >= m_sections.size())
        return;
    m_sections[section].headerHeight = std::max(0.0, height);
    m_dirty = true;
}

double TableViewGeometry::headerHeight(std::size_t section) const {
    return section < m_sections.size() ? m_sections[section].headerHeight : 0;
}

void TableViewGeometry::setEstimatedRowHeight(const IndexPath& indexPath, double height) {
    if (!contains(indexPath))
        return;
    auto& row = m_sections[indexPath.section()].rows[indexPath.row()];
    // An estimate never overwrites a measured height.
    if (row.measured)
        return;
    row.height = std::max(0.0, height);
    m_dirty = true;
}

void TableViewGeometry::setRowHeight(const IndexPath& indexPath, double height) {
    if (!contains(indexPath))
        return;
    auto& row = m_sections[indexPath.section()].rows[indexPath.row()];
    row.height = std::max(0.0, height);
    row.measured = true;
    m_dirty = true;
}

bool TableViewGeometry::isRowMeasured(const IndexPath& indexPath) const {
    return contains(indexPath) && m_sections[indexPath.section()].rows[indexPath.row()].measured;
}

double TableViewGeometry::rowHeight(const IndexPath& indexPath) const {
    return contains(indexPath) ? m_sections[indexPath.section()].rows[indexPath.row()].height : 0;
}

// Const so the const queries can call it; it writes only the mutable cache fields.
void TableViewGeometry::refresh() const {
    if (!m_dirty)
        return;
    // Example: table header 10, and section 0 with header 28 and rows 44 and 44. That gives
    // section 0 top 10, rowTops {0, 44}, and section 1 top 10 + 28 + 88 = 126.
    double y = m_tableHeaderHeight;
    for (auto& section : m_sections) {
        section.top = y;
        y += section.headerHeight;
        section.rowTops.resize(section.rows.size());
        double rowY = 0;
        for (std::size_t row = 0; row < section.rows.size(); ++row) {
            section.rowTops[row] = rowY;
            rowY += section.rows[row].height;
        }
        y += rowY;
    }
    m_dirty = false;
}

double TableViewGeometry::sectionTop(std::size_t section) const {
    refresh();
    // A section past the end is placed at the footer's top, as if it were empty.
    if (section >= m_sections.size())
        return tableFooterTop();
    return m_sections[section].top;
}

double TableViewGeometry::sectionBottom(std::size_t section) const {
    refresh();
    if (section + 1 < m_sections.size())
        return m_sections[section + 1].top;
    return tableFooterTop();
}

double TableViewGeometry::tableFooterTop() const {
    refresh();
    if (m_sections.empty())
        return m_tableHeaderHeight;
    const auto& last = m_sections.back();
    // An empty last section adds only its header; otherwise its extent ends at the last row's
    // offset plus that row's height.
    double height = last.rows.empty() ? 0 : last.rowTops.back() + last.rows.back().height;
    return last.top + last.headerHeight + height;
}

double TableViewGeometry::contentHeight() const {
    return tableFooterTop() + m_tableFooterHeight;
}

double TableViewGeometry::rowTop(const IndexPath& indexPath) const {
    refresh();
    if (!contains(indexPath))
        return tableFooterTop();
    const auto& section = m_sections[indexPath.section()];
    return section.top + section.headerHeight + section.rowTops[indexPath.row()];
}

graphics::Rect TableViewGeometry::rowRect(const IndexPath& indexPath, double width) const {
    if (!contains(indexPath))
        return {};
    return {0, rowTop(indexPath), width, rowHeight(indexPath)};
}

graphics::Rect TableViewGeometry::headerRect(std::size_t section, double width) const {
    if (section >= m_sections.size())
        return {};
    return {0, sectionTop(section), width, m_sections[section].headerHeight};
}

std::vector<IndexPath> TableViewGeometry::rowsBetween(double top, double bottom) const {
    refresh();
    std::vector<IndexPath> rows;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const auto& section = m_sections[s];
        double rowsTop = section.top + section.headerHeight;
        // Whole sections are skipped before any search; a section with only a header yields no
        // rows.
        if (section.rows.empty() || rowsTop >= bottom)
            continue;
        if (sectionBottom(s) <= top)
            continue;
        // The first row whose bottom lies below `top`.
        auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), top - rowsTop);
        // upper_bound finds the first row starting after `top`'s offset, so the row before it is
        // the one straddling `top`. Example: rowsTop 38, rowTops {0, 44, 88} and top 100 give
        // offset 62. upper_bound lands on 88, so the walk starts at row 1 (82 to 126).
        std::size_t row = first == section.rowTops.begin()
                              ? 0
                              : static_cast<std::size_t>(first - section.rowTops.begin()) - 1;
        for (; row < section.rows.size(); ++row) {
            double rowTopY = rowsTop + section.rowTops[row];
            double height = section.rows[row].height;
            if (rowTopY >= bottom)
                break;
            // Zero-height rows, including ones clamped from a negative height, never count as
            // visible.
            if (height > 0 && rowTopY + height > top)
                rows.emplace_back(row, s);
        }
    }
    return rows;
}

std::optional<IndexPath> TableViewGeometry::rowAt(double y) const {
    // Asks for a band 0.001 tall at y, then keeps only a row whose half-open extent holds y. The
    // width of 1 does not matter, since only the vertical extent is read. A y on a section header
    // or past the rows gives nothing.
    for (const auto& indexPath : rowsBetween(y, y + 0.001)) {
        auto rect = rowRect(indexPath, 1);
        if (y >= rect.minY() && y < rect.maxY())
            return indexPath;
    }
    return std::nullopt;
}

} // namespace ui
