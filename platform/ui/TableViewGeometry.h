#pragma once

#include "graphics/Geometry.h"
#include "ui/IndexPath.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace ui {

// Where the parts of a table lie along its content, top to bottom: the table header, then each
// section's header and rows, then the table footer. Row heights are either measured or estimated;
// estimated rows are measured when they come into view.
class TableViewGeometry {
public:
    // Starts over with these row counts; every row unmeasured with an estimate of 0.
    void reset(const std::vector<std::size_t>& rowCounts);

    std::size_t numberOfSections() const { return m_sections.size(); }
    std::size_t numberOfRowsInSection(std::size_t section) const;
    bool contains(const IndexPath& indexPath) const;

    void setTableHeaderHeight(double height);
    void setTableFooterHeight(double height);
    void setHeaderHeight(std::size_t section, double height);
    double headerHeight(std::size_t section) const;
    void setEstimatedRowHeight(const IndexPath& indexPath, double height);
    void setRowHeight(const IndexPath& indexPath, double height);
    bool isRowMeasured(const IndexPath& indexPath) const;
    double rowHeight(const IndexPath& indexPath) const;

    double contentHeight() const;
    double tableHeaderHeight() const { return m_tableHeaderHeight; }
    double tableFooterTop() const;
    double sectionTop(std::size_t section) const;
    double sectionBottom(std::size_t section) const;
    double rowTop(const IndexPath& indexPath) const;
    graphics::Rect rowRect(const IndexPath& indexPath, double width) const;
    graphics::Rect headerRect(std::size_t section, double width) const;

    // The rows whose extent overlaps [top, bottom), in order.
    std::vector<IndexPath> rowsBetween(double top, double bottom) const;
    std::optional<IndexPath> rowAt(double y) const;

private:
    struct Row {
        double height = 0;
        bool measured = false;
    };
    struct Section {
        double headerHeight = 0;
        std::vector<Row> rows;
        std::vector<double> rowTops; // relative to the first row, valid while not dirty
        double top = 0;
    };

    void refresh() const;

    mutable std::vector<Section> m_sections;
    double m_tableHeaderHeight = 0;
    double m_tableFooterHeight = 0;
    mutable bool m_dirty = true;
};

} // namespace ui
