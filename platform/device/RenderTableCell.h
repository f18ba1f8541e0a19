#pragma once

#include "device/RenderCanvas.h"

namespace ui {
class TableViewCell;
}

namespace device {

// What a table row shows besides its views: the grey of a selected row beneath its content, and over
// it the separator line (the table's colour, the cell's inset), the accessory mark and, while editing
// with several rows to select, the selection mark.
class RenderTableCell {
public:
    static void drawUnder(RenderCanvas& canvas, const ui::TableViewCell& cell, graphics::Size size);
    static void drawOver(RenderCanvas& canvas, const ui::TableViewCell& cell, graphics::Size size);
};

} // namespace device
