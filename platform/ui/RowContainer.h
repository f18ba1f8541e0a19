#pragma once

#include <cstddef>
#include <memory>

namespace ui {

class View;

// A view made of rows in sections (a table). The driver asks it to bring a row on screen before
// tapping it.
class RowContainer {
public:
    virtual ~RowContainer() = default;
    // Scrolls the row into view, lays out, and returns the view showing it; null when there is no such row.
    virtual std::shared_ptr<View> revealRow(std::size_t row, std::size_t section) = 0;
};

} // namespace ui
