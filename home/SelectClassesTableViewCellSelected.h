#pragma once

#include "ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
} // namespace ui

// A row showing a class title and its status as plain text. The home screen does not use it (its
// active rows edit the status in place); it is kept with its interface file for a read-only list.
class SelectClassesTableViewCellSelected : public ui::TableViewCell {
public:
    static std::shared_ptr<SelectClassesTableViewCellSelected> createWithCoder(const ui::Coder& coder);

    std::shared_ptr<ui::Button> activeButton() const { return m_activeButton.lock(); }
    std::shared_ptr<ui::Label> classLabel() const { return m_classLabel.lock(); }
    std::shared_ptr<ui::Label> statusLabel() const { return m_statusLabel.lock(); }

    void awakeFromNib() override;
    // The class title the row shows.
    std::string getName() const;
    // Shows the title and the status; colours, images and visibility stay as they are.
    void configureCellWithStatus(const std::string& classTitle, const std::string& status);

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;

private:
    SelectClassesTableViewCellSelected() = default;

    std::weak_ptr<ui::Button> m_activeButton;
    std::weak_ptr<ui::Label> m_classLabel;
    std::weak_ptr<ui::Label> m_statusLabel;
};
