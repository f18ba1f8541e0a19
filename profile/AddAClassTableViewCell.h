#pragma once

#include "ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// The one-label row of a class title, on the add-a-class screen and in the profile screen's class list.
class AddAClassTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<AddAClassTableViewCell> createWithCoder(const ui::Coder& coder);

    static inline const std::string CellIdentifier = "AddAClassTableViewCell";

    std::shared_ptr<ui::Label> classLabel() const { return m_classLabel.lock(); }

    void configureCellWithClassName(const std::string& className);
    // The label's current text; empty without a label.
    std::string getClassName() const;
    void awakeFromNib() override;

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;

private:
    AddAClassTableViewCell() = default;

    std::weak_ptr<ui::Label> m_classLabel;
};
