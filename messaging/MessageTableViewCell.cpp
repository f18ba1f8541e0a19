/*
 * Decodes a Messages row from its interface file, binds its four outlets by name and fills them
 * for one partner. Every outlet is held weakly, so configuring skips any view that was never
 * bound.
 */
#include "messaging/MessageTableViewCell.h"

#include "graphics/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/OutletTable.h"

std::shared_ptr<MessageTableViewCell> MessageTableViewCell::createWithCoder(const ui::Coder& coder) {
    return decode(std::shared_ptr<MessageTableViewCell>(new MessageTableViewCell()), coder);
}

bool MessageTableViewCell::bindOutlet(const std::string& name,
                                      const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<MessageTableViewCell> table{
        {"profileView", &MessageTableViewCell::m_profileView},
        {"userLabel", &MessageTableViewCell::m_userLabel},
        {"sharedClassesLabel", &MessageTableViewCell::m_sharedClassesLabel},
        {"messageLabel", &MessageTableViewCell::m_messageLabel},
    };
    // Names missing from this table fall through to the base cell's binding.
    return table.bind(*this, name, object) || TableViewCell::bindOutlet(name, object);
}

void MessageTableViewCell::configureCellWithUserSharedClassesMessageImage(
    const std::string& name, const std::string& sharedClasses, const std::string& message,
    const std::shared_ptr<graphics::Image>& image) {
    if (auto label = userLabel())
        label->setText(name);
    if (auto label = messageLabel())
        label->setText(message);
    if (auto label = sharedClassesLabel())
        label->setText(sharedClasses);
    if (auto picture = profileView()) {
        // A radius of half the height gives a circle for a square view: a 52-point view gets 26.
        // Masking to bounds then clips the image to that circle.
        picture->layer().setCornerRadius(picture->frame().height() / 2);
        picture->layer().setMasksToBounds(true);
        picture->layer().setBorderWidth(0);
        picture->setImage(image);
    }
}

void MessageTableViewCell::awakeFromNib() {}

void MessageTableViewCell::setSelectedAnimated(bool selected, bool animated) {
    TableViewCell::setSelectedAnimated(selected, animated);
}
