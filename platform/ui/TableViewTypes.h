#pragma once

namespace ui {

// A height that the table works out itself: from the cell's own layout for a row, from the presence of
// a title or header view for a section header.
inline constexpr double TableViewAutomaticDimension = -1;

enum class TableViewStyle { Plain, Grouped };

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };

// How a selected cell looks; None keeps the look but the row is still selected.
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };

enum class TableViewCellEditingStyle { None, Delete, Insert };

enum class TableViewCellAccessoryType {
    None,
    DisclosureIndicator,
    DetailDisclosureButton,
    Checkmark,
    DetailButton
};

enum class TableViewCellSeparatorStyle { None, SingleLine };

// How inserted, deleted and reloaded rows are animated; recorded with each update.
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

// Where a row ends up in the visible area when the table scrolls to it; None scrolls the least that
// shows it whole.
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

} // namespace ui
