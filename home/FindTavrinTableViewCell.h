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

// A row of the find screen: another student's round picture, name and place, and their status for the
// class the screen shows.
class FindTavrinTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<FindTavrinTableViewCell> createWithCoder(const ui::Coder& coder);

    // The picture view's size in the row's interface file: pictures are decoded no larger than it.
    static constexpr graphics::Size PictureSize{52, 52};

    std::shared_ptr<ui::ImageView> profileView() const { return m_profileView.lock(); }
    std::shared_ptr<ui::Label> userLabel() const { return m_userLabel.lock(); }
    std::shared_ptr<ui::Label> statusLabel() const { return m_statusLabel.lock(); }

    // Shows the texts and the picture (none leaves the picture empty), the picture cut to a circle.
    void configureCellWithTitleStatusImage(const std::string& title, const std::string& status,
                                           const std::shared_ptr<graphics::Image>& image);
    void awakeFromNib() override;

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;

private:
    FindTavrinTableViewCell() = default;

    std::weak_ptr<ui::ImageView> m_profileView;
    std::weak_ptr<ui::Label> m_userLabel;
    std::weak_ptr<ui::Label> m_statusLabel;
};
