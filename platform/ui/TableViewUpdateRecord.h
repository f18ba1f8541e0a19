#pragma once

#include "ui/IndexPath.h"
#include "ui/TableViewTypes.h"

#include <cstddef>
#include <vector>

namespace ui {

// One change a table animated: which rows or sections, and how. The renderer and tests read them from
// the table's update log.
struct TableViewUpdateRecord {
    enum class Kind { InsertRows, DeleteRows, ReloadRows, InsertSections, DeleteSections, ReloadSections };

    Kind kind = Kind::ReloadRows;
    std::vector<IndexPath> indexPaths; // rows, for the row kinds
    std::vector<std::size_t> sections; // sections, for the section kinds
    TableViewRowAnimation animation = TableViewRowAnimation::Automatic;
    double time = 0; // the main clock's time when the update ended
};

} // namespace ui
