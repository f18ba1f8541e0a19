#pragma once

#include "ui/View.h"

#include <memory>
#include <string>

namespace ui {

class Label;

// The header a table shows for a section that has a title and no header view of its own: the title
// in a label on a light grey band.
class TableViewHeaderFooterView : public View {
public:
    static std::shared_ptr<TableViewHeaderFooterView> create(const std::string& title = "");

    std::shared_ptr<Label> textLabel() const { return m_textLabel; }
    void layoutSubviews() override;

private:
    TableViewHeaderFooterView() = default;
    std::shared_ptr<Label> m_textLabel;
};

} // namespace ui
