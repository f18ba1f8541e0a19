#pragma once

#include "ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// The home screen's row of an inactive class: the class title alone. Built from the interface file
// of the same name; selecting it never gives it the selected look.
class SelectClassesTableViewCellUnselected : public ui::TableViewCell {
public:
    static std::shared_ptr<SelectClassesTableViewCellUnselected> createWithCoder(const ui::Coder& coder);

    std::shared_ptr<ui::Label> classLabel() const { return m_classLabel.lock(); }

    void awakeFromNib() override;
    void setSelectedAnimated(bool selected, bool animated) override;
    // The class title the row shows.
    std::string getName() const;
    void configureCell(const std::string& classTitle);

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;

private:
    SelectClassesTableViewCellUnselected() = default;

    std::weak_ptr<ui::Label> m_classLabel;
};
