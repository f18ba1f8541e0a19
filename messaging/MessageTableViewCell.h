#pragma once

#include "graphics/Geometry.h"
#include "ui/TableViewCell.h"

#include <memory>
#include <string>

namespace graphics {
class Image;
}
namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the Messages tab: a partner's round picture, name, shared classes and the last message.
class MessageTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<MessageTableViewCell> createWithCoder(const ui::Coder& coder);

    // The picture view's size in the row's interface file: pictures are decoded no larger than it.
    static constexpr graphics::Size PictureSize{52, 52};

    std::shared_ptr<ui::ImageView> profileView() const { return m_profileView.lock(); }
    std::shared_ptr<ui::Label> userLabel() const { return m_userLabel.lock(); }
    std::shared_ptr<ui::Label> sharedClassesLabel() const { return m_sharedClassesLabel.lock(); }
    std::shared_ptr<ui::Label> messageLabel() const { return m_messageLabel.lock(); }

    // Shows the name, the shared classes and the last message's text; the picture cut to a circle (none
    // leaves it empty).
    void configureCellWithUserSharedClassesMessageImage(const std::string& name,
                                                        const std::string& sharedClasses,
                                                        const std::string& message,
                                                        const std::shared_ptr<graphics::Image>& image);
    void awakeFromNib() override;
    void setSelectedAnimated(bool selected, bool animated) override;

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;

private:
    MessageTableViewCell() = default;

    std::weak_ptr<ui::ImageView> m_profileView;
    std::weak_ptr<ui::Label> m_userLabel;
    std::weak_ptr<ui::Label> m_sharedClassesLabel;
    std::weak_ptr<ui::Label> m_messageLabel;
};
