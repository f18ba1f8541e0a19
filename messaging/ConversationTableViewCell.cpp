/*
 * Lays out one chat row in code each time it is configured. It creates a fresh text-view bubble
 * sized to its text, coloured and placed by whether the message is the student's own (no sender)
 * or the partner's. It adds an optional note under an undelivered own bubble and rounds and fills
 * the picture views beside it. The picture views come from the interface file through bindOutlet
 * and are held weakly; the bubble and note are owned here and replaced on every configuration. The
 * conversation screen configures a cell and then reads getMessageSize and deliveryNoteHeight to
 * compute the row's height.
 */
#include "messaging/ConversationTableViewCell.h"

#include "backend/User.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/TextLayout.h"
#include "model/Message.h"
#include "model/User.h"
#include "model/UserKeys.h"
#include "model/UserRecord.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/OutletTable.h"
#include "ui/Screen.h"
#include "ui/TextView.h"
#include "widgets/InitialsPicture.h"

#include <algorithm>

namespace {

const graphics::Font BubbleFont("HelveticaNeue-Light", 14);
const graphics::Font DeliveryNoteFont("HelveticaNeue", 11);
constexpr graphics::Color PartnerBubbleColor = graphics::Color::rgb255(216, 216, 216);
constexpr graphics::Color DeliveryNoteColor = graphics::Color::rgb255(165, 163, 163);
// The fitting box: 200 points wide, as high as the text needs.
constexpr graphics::Size FittingBox{ConversationTableViewCell::MaximumBubbleWidth, 1e9};
// The space between the bubble's bottom and the note's top; deliveryNoteHeight counts it too, so
// the row height covers the whole note.
constexpr double DeliveryNoteGap = 2;

} // namespace

std::shared_ptr<ConversationTableViewCell>
ConversationTableViewCell::createWithCoder(const ui::Coder& coder) {
    // The constructor is private, so cells come only from here; decode fills the outlets through
    // bindOutlet.
    return decode(std::shared_ptr<ConversationTableViewCell>(new ConversationTableViewCell()), coder);
}

bool ConversationTableViewCell::bindOutlet(const std::string& name,
                                           const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<ConversationTableViewCell> table{
        {"otherUserImageView", &ConversationTableViewCell::m_otherUserImageView},
        {"meImageView", &ConversationTableViewCell::m_meImageView},
        {"profilePicture", &ConversationTableViewCell::m_profilePicture},
    };
    // Returns true when either this table or the base cell bound the outlet; names not listed go
    // to the base cell.
    return table.bind(*this, name, object) || TableViewCell::bindOutlet(name, object);
}

void ConversationTableViewCell::awakeFromNib() {}

void ConversationTableViewCell::setSelectedAnimated(bool selected, bool animated) {
    TableViewCell::setSelectedAnimated(selected, animated);
}

void ConversationTableViewCell::configureCellWithMessageProfileImage(
    const std::shared_ptr<Message>& message, const std::shared_ptr<graphics::Image>& profileImage,
    bool undelivered) {
    // Rounding runs on every configuration because it reads the picture views' current heights.
    makePictureFramesRound();

    // A reused cell drops its old bubble, so it never shows two.
    if (m_messageView)
        m_messageView->removeFromSuperview();
    m_messageView = ui::TextView::create();
    // A null message gives an empty bubble, and the next step treats it as the student's own.
    m_messageView->setText(message ? message->message() : std::string());
    m_messageView->setFont(BubbleFont);

    // Own means a null message or a message without a sender; such a bubble goes on the right in
    // white on the accent colour.
    bool own = !message || !message->sender();
    if (own) {
        m_messageView->setTextColor(graphics::Color::whiteColor());
        m_messageView->setBackgroundColor(graphics::Color::accent());
    } else {
        m_messageView->setTextColor(graphics::Color::darkGray());
        m_messageView->setBackgroundColor(PartnerBubbleColor);
    }
    m_messageView->layer().setCornerRadius(BubbleCornerRadius);

    // Example: on a 320-point-wide screen with a fitted width of 150, an own bubble's left edge is
    // 320 - 150 - 44 = 126; a partner bubble always starts at 44.
    auto fitted = m_messageView->sizeThatFits(FittingBox);
    double left =
        own ? ui::Screen::main().bounds().width() - fitted.width - BubbleSideMargin : BubbleSideMargin;
    // The frame's width is capped at 200, while its height is the full fitted height.
    m_messageView->setFrame({left, BubbleTop, std::min(fitted.width, MaximumBubbleWidth), fitted.height});

    // The row takes no touches: a tap on a bubble reaches the table behind it.
    m_messageView->setScrollEnabled(false);
    setUserInteractionEnabled(false);
    addSubview(m_messageView);

    // Only own messages can get the note; a partner's message never does, whatever undelivered
    // says.
    placeDeliveryNote(own && undelivered);
    // With a null message the pictures keep whatever the reused cell showed before.
    if (message)
        showPictures(*message, profileImage);
}

void ConversationTableViewCell::makePictureFramesRound() {
    // Either view may be missing from the interface; a missing one is skipped.
    for (const auto& frame : {meImageView(), otherUserImageView()}) {
        if (!frame)
            continue;
        // Half the height as the radius turns a square frame into a circle: a 32-point view gets a
        // radius of 16.
        frame->layer().setCornerRadius(frame->frame().height() / 2);
        frame->layer().setMasksToBounds(true);
        frame->layer().setBorderWidth(0);
    }
}

void ConversationTableViewCell::showPictures(const Message& message,
                                             const std::shared_ptr<graphics::Image>& profileImage) {
    auto other = otherUserImageView();
    auto me = meImageView();
    // A sender marks the partner's message: the partner's picture is shown and the student's is
    // hidden.
    if (message.sender()) {
        if (other) {
            other->setHidden(false);
            other->setImage(message.sender()->image());
        }
        if (me)
            me->setHidden(true);
        return;
    }
    if (me)
        me->setHidden(false);
    if (auto picture = profilePicture()) {
        picture->setContentMode(ui::ContentMode::Center);
        // A fetched profile image fills the view; without one, the student's initials are drawn
        // and shown centred.
        if (profileImage) {
            picture->setImage(profileImage);
            picture->setContentMode(ui::ContentMode::ScaleToFill);
        } else {
            picture->setImage(initialsPicture(*picture));
            picture->setContentMode(ui::ContentMode::Center);
        }
    }
    if (other)
        other->setHidden(true);
}

void ConversationTableViewCell::placeDeliveryNote(bool undelivered) {
    // The old note goes first, so a reused cell never keeps a stale note.
    if (m_deliveryNoteLabel) {
        m_deliveryNoteLabel->removeFromSuperview();
        m_deliveryNoteLabel.reset();
    }
    if (!undelivered)
        return;
    // The note is right-aligned with the bubble and at least as wide as its text. For example,
    // with a 60-point bubble ending at 276 and text that measures 70, the label spans 206 to 276.
    auto bubble = m_messageView->frame();
    double right = bubble.maxX();
    double width =
        std::max(bubble.width(), graphics::TextLayout::measure(NotDeliveredText, DeliveryNoteFont).width);
    m_deliveryNoteLabel = ui::Label::create({right - width, bubble.maxY() + DeliveryNoteGap, width,
                                             graphics::TextLayout::lineHeight(DeliveryNoteFont)});
    m_deliveryNoteLabel->setText(NotDeliveredText);
    m_deliveryNoteLabel->setFont(DeliveryNoteFont);
    m_deliveryNoteLabel->setTextColor(DeliveryNoteColor);
    m_deliveryNoteLabel->setTextAlignment(graphics::TextAlignment::Right);
    addSubview(m_deliveryNoteLabel);
}

double ConversationTableViewCell::deliveryNoteHeight() const {
    // Includes the gap, so the bubble's height plus this value reaches the note's bottom.
    return m_deliveryNoteLabel ? m_deliveryNoteLabel->frame().height() + DeliveryNoteGap : 0;
}

graphics::Size ConversationTableViewCell::getMessageSize() const {
    // Measured again from the current text rather than read from the frame; a cell that was never
    // configured gives a zero size.
    return m_messageView ? m_messageView->sizeThatFits(FittingBox) : graphics::Size{};
}

std::string ConversationTableViewCell::initials(const std::string& firstName, const std::string& lastName) {
    return InitialsPicture::initialsOf(firstName, lastName);
}

std::shared_ptr<graphics::Image>
ConversationTableViewCell::initialsPicture(const ui::ImageView& picture) const {
    std::string text;
    // Without a signed-in user the initials text stays empty.
    if (auto currentUser = backend::User::currentUser())
        text = initials(UserRecord::text(*currentUser, UserKeys::firstName),
                        UserRecord::text(*currentUser, UserKeys::lastName));
    // Drawn at the picture view's own size, so it fits the view under Center mode without scaling.
    return InitialsPicture::draw(text, picture.frame().size, InitialsFontSize);
}
