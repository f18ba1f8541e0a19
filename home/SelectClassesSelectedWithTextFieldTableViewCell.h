#pragma once

#include "ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class MultiLineFieldTextView;

// The home screen's row of an active class: the class title, the status editable in place, the active
// indicator with the deactivate button on it, and a disclosure image. Grey while the status is empty,
// accent once a status is entered. Built from the interface file of the same name.
class SelectClassesSelectedWithTextFieldTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<SelectClassesSelectedWithTextFieldTableViewCell>
    createWithCoder(const ui::Coder& coder);

    static inline const std::string StatusPlaceholder = "eg Finished everything but problem 7";
    static inline const std::string GreyDisclosureImage = "Disclosure-Gray.png";
    static inline const std::string AccentDisclosureImage = "Disclosure-Purple.png";

    std::shared_ptr<ui::Button> activeButton() const { return m_activeButton.lock(); }
    std::shared_ptr<MultiLineFieldTextView> statusLabel() const { return m_statusLabel.lock(); }
    std::shared_ptr<ui::Label> classLabel() const { return m_classLabel.lock(); }
    std::shared_ptr<ui::View> activeView() const { return m_activeView.lock(); }
    std::shared_ptr<ui::ImageView> disclosureView() const { return m_disclosureView.lock(); }

    void awakeFromNib() override;
    // The class title the row shows.
    std::string getName() const;
    // Fills the row and sets every element of its look, so a reused row keeps nothing of its previous
    // class. The index goes into the status field's tag.
    void configureCellWithStatusWithIndex(const std::string& classTitle, const std::string& status,
                                          std::uint64_t index);

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;

private:
    SelectClassesSelectedWithTextFieldTableViewCell() = default;
    void applyLook(bool statusEntered);

    std::weak_ptr<ui::Button> m_activeButton;
    std::weak_ptr<MultiLineFieldTextView> m_statusLabel;
    std::weak_ptr<ui::Label> m_classLabel;
    std::weak_ptr<ui::View> m_activeView;
    std::weak_ptr<ui::ImageView> m_disclosureView;
};
