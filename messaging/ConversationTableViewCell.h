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
class TextView;
} // namespace ui
class Message;

// One chat bubble of a conversation. The partner's message stands on the left, dark on light grey,
// beside the partner's round picture; the student's own stands on the right, white on the accent colour,
// beside the student's picture or initials. The bubble is as wide as its text, up to 200 points; the
// conversation screen takes the row's height from it.
class ConversationTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<ConversationTableViewCell> createWithCoder(const ui::Coder& coder);

    static constexpr double MaximumBubbleWidth = 200;
    static constexpr double BubbleSideMargin = 44;
    static constexpr double BubbleTop = 4;
    static constexpr double BubbleCornerRadius = 10;
    static constexpr double InitialsFontSize = 16;
    // The picture views' size in the row's interface file: pictures are decoded no larger than it.
    static constexpr graphics::Size PictureSize{32, 32};
    // The note under an own message that could not be stored.
    static inline const std::string NotDeliveredText = "Not delivered";

    std::shared_ptr<ui::ImageView> otherUserImageView() const { return m_otherUserImageView.lock(); }
    std::shared_ptr<ui::ImageView> meImageView() const { return m_meImageView.lock(); }
    std::shared_ptr<ui::ImageView> profilePicture() const { return m_profilePicture.lock(); }
    // The bubble of the latest configuration; null before the first.
    const std::shared_ptr<ui::TextView>& messageView() const { return m_messageView; }
    // The "Not delivered" note; null unless the latest configuration asked for it.
    const std::shared_ptr<ui::Label>& deliveryNoteLabel() const { return m_deliveryNoteLabel; }

    // Sets the row up for the message: a new bubble each time (the old one goes), and the pictures.
    // The profile image is the student's own picture, absent until fetched: own bubbles then show the
    // student's initials. An undelivered own message gets a note under its bubble.
    void configureCellWithMessageProfileImage(const std::shared_ptr<Message>& message,
                                              const std::shared_ptr<graphics::Image>& profileImage,
                                              bool undelivered = false);
    // The size the current bubble's text needs within 200 points' width, not capped.
    graphics::Size getMessageSize() const;
    // The height the delivery note adds under the bubble (0 without one).
    double deliveryNoteHeight() const;
    // The first whole character of each name, side by side; a missing name adds nothing.
    static std::string initials(const std::string& firstName, const std::string& lastName);

    void awakeFromNib() override;
    void setSelectedAnimated(bool selected, bool animated) override;
    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;

private:
    ConversationTableViewCell() = default;

    void makePictureFramesRound();
    void showPictures(const Message& message, const std::shared_ptr<graphics::Image>& profileImage);
    void placeDeliveryNote(bool undelivered);
    // The signed-in student's initials, white on light grey, the size of the picture view.
    std::shared_ptr<graphics::Image> initialsPicture(const ui::ImageView& picture) const;

    std::weak_ptr<ui::ImageView> m_otherUserImageView;
    std::weak_ptr<ui::ImageView> m_meImageView;
    std::weak_ptr<ui::ImageView> m_profilePicture;
    std::shared_ptr<ui::TextView> m_messageView;
    std::shared_ptr<ui::Label> m_deliveryNoteLabel;
};
