/*
 * Runs a chat screen with one partner. It has a table of messages fed from m_currentConversation,
 * an input bar that grows with its text, and keyboard handling that moves the bar and the table's
 * bottom inset. Sending shows the message at once, stores it through MessageRecord, and marks it
 * undelivered if the store fails. The first stored message of a thread that had none posts
 * ConversationBeganNotification. A later load is merged with the locally sent messages by record
 * id. When the screen leaves the navigation stack, it hands the delegate the thread without its
 * undelivered messages.
 */
#include "messaging/ConversationViewController.h"

#include "backend/File.h"
#include "backend/User.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "messaging/ConversationTableViewCell.h"
#include "messaging/ConversationViewControllerDelegate.h"
#include "messaging/MessageRecord.h"
#include "model/Message.h"
#include "model/StoredPicture.h"
#include "model/User.h"
#include "model/UserKeys.h"
#include "model/UserRecord.h"
#include "ui/ActionTable.h"
#include "ui/Button.h"
#include "ui/Keyboard.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/OutletTable.h"
#include "ui/ReusableCell.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextView.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

constexpr graphics::Color DisabledSendColor = graphics::Color::rgb255(165, 163, 163);
const std::string SoundsGood = "Sounds good!";

} // namespace

std::shared_ptr<ConversationViewController>
ConversationViewController::createWithDelegateWithConversationWithUserWithAutoresponse(
    const std::shared_ptr<ConversationViewControllerDelegate>& delegate, const Thread& conversation,
    const std::shared_ptr<User>& user, bool) {
    std::shared_ptr<ConversationViewController> controller(new ConversationViewController());
    controller->m_delegate = delegate;
    controller->m_currentConversation = conversation;
    // The title is the partner's name, or empty without a partner.
    controller->setTitle(user ? user->name() : std::string());
    controller->m_otherUser = user;
    controller->m_initialScrollDone = false;
    controller->m_autoresponse = false;
    return controller;
}

ConversationViewController::~ConversationViewController() {
    // Removes the keyboard observers added in viewDidLoad; their blocks hold the screen only
    // weakly in any case.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

bool ConversationViewController::bindOutlet(const std::string& name,
                                            const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<ConversationViewController> table{
        {"tableView", &ConversationViewController::m_tableView},
        {"messageTextView", &ConversationViewController::m_messageTextView},
        {"sendButton", &ConversationViewController::m_sendButton},
        {"messageView", &ConversationViewController::m_messageView},
        {"messageViewBottomConstraint", &ConversationViewController::m_messageViewBottomConstraint},
        {"messageTextViewHeightConstraint", &ConversationViewController::m_messageTextViewHeightConstraint},
    };
    return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
}

ui::ActionHandler ConversationViewController::actionNamed(const std::string& name) {
    static const ui::ActionTable<ConversationViewController> table{
        {"sendButtonWasPressed:", &ConversationViewController::sendButtonWasPressed},
        {"hideKeyboard", &ConversationViewController::hideKeyboard},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    return ViewController::actionNamed(name);
}

// --- View life cycle ---

void ConversationViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // While the push runs, the bar's top item is still the screen beneath: its back button shows only
    // the arrow, and that screen sets its title again when it comes back.
    if (auto navigation = navigationController()) {
        if (auto item = navigation->navigationBar()->topItem())
            item->setTitle("");
    }
    // The screen is its own text view delegate and the table's delegate and data source, so
    // textViewDidChange and the table callbacks below arrive here.
    if (auto input = messageTextView())
        input->setDelegate(weakAs<ui::TextViewDelegate>());
    auto table = tableView();
    if (table) {
        table->setDelegate(weakAs<ui::TableViewDelegate>());
        table->setDataSource(weakAs<ui::TableViewDataSource>());
        // The nib and the reuse identifier share one name.
        table->registerNibForCellReuseIdentifier(CellIdentifier, CellIdentifier);
        table->setEstimatedRowHeight(EstimatedRowHeight);
        table->setRowHeight(ui::TableView::AutomaticDimension);
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        // Starts with the same inset that keyboardWillHide restores.
        setBottomInsets(BottomInsetKeyboardHidden);
    }
    // Turned off so that only setBottomInsets changes the table's insets.
    setAutomaticallyAdjustsScrollViewInsets(false);
    // With an empty input, this leaves the send button disabled.
    setButtonColor();

    auto self = sharedAs<ui::Responder>();
    if (auto bar = messageView()) {
        // A downward swipe on the input bar and a tap on the table both reach hideKeyboard through
        // the action table.
        auto swipe = ui::SwipeGestureRecognizer::createWithTargetAction(self, "hideKeyboard");
        swipe->setDirection(ui::SwipeDirection::Down);
        bar->addGestureRecognizer(swipe);
    }
    if (table)
        table->addGestureRecognizer(ui::TapGestureRecognizer::createWithTargetAction(self, "hideKeyboard"));

    auto& center = foundation::NotificationCenter::defaultCenter();
    // The observer blocks capture the screen weakly; a notification that arrives after the screen
    // is freed is ignored.
    auto weak = weakAs<ConversationViewController>();
    center.addObserver(sharedAs<foundation::Object>(), ui::Keyboard::WillShowNotification,
                       [weak](const foundation::Notification& notification) {
                           if (auto screen = weak.lock())
                               screen->keyboardWillShow(notification);
                       });
    center.addObserver(sharedAs<foundation::Object>(), ui::Keyboard::WillHideNotification,
                       [weak](const foundation::Notification& notification) {
                           if (auto screen = weak.lock())
                               screen->keyboardWillHide(notification);
                       });
}

void ConversationViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    // Only the first layout scrolls, so later layouts, such as those from the keyboard or input
    // growth, do not jump the table back to the end.
    if (m_initialScrollDone)
        return;
    if (auto table = tableView())
        table->layoutIfNeeded();
    m_initialScrollDone = true;
    scrollToLastRowFromTwoRows(ui::TableViewScrollPosition::Bottom);
}

void ConversationViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Fetched on every appearance, so a picture changed elsewhere shows on return.
    fetchProfilePicture();
}

void ConversationViewController::fetchProfilePicture() {
    auto currentUser = backend::User::currentUser();
    // Without a signed-in user or a stored picture, own rows keep the initials.
    auto file = currentUser ? UserRecord::profilePicture(*currentUser) : nullptr;
    if (!file)
        return;
    // The fetch holds the screen until it ends, even when the student has gone back.
    auto self = sharedAs<ConversationViewController>();
    StoredPicture::fetch(*file, ConversationTableViewCell::PictureSize,
                         [self](std::shared_ptr<graphics::Image> image) {
                             // Data that is no picture, or too large a one, counts as a failed fetch.
                             if (!image)
                                 return;
                             self->m_profileImage = image;
                             // The reload makes own rows swap the initials for the fetched
                             // picture.
                             self->reloadTable();
                         });
}

void ConversationViewController::viewWillDisappear(bool animated) {
    // A screen that is still in the stack has had another pushed over it; only a screen that has
    // left the stack reports to the delegate.
    bool stillStacked = false;
    if (auto navigation = navigationController()) {
        const auto& stack = navigation->viewControllers();
        stillStacked = std::find(stack.begin(), stack.end(), sharedAs<ui::ViewController>()) != stack.end();
    }
    if (!stillStacked) {
        if (auto delegate = this->delegate())
            delegate->conversationViewControllerDidUpdateConversationWithUser(
                sharedAs<ConversationViewController>(), deliveredConversation(), m_otherUser);
    }
    ViewController::viewWillDisappear(animated);
}

void ConversationViewController::didReceiveMemoryWarning() {
    ViewController::didReceiveMemoryWarning();
}

// --- The thread ---

void ConversationViewController::reloadTable() {
    if (auto table = tableView())
        table->reloadData();
}

void ConversationViewController::setLoadedConversation(const Thread& conversation,
                                                       const std::vector<std::string>& recordIds) {
    // Example: sent message A has record r1 and sent message B has r2. A load listing r1 drops A,
    // because the load already holds it, and appends B after the loaded messages.
    Thread thread = conversation;
    // A message sent before the answer stays, after it, unless the answer already holds its record.
    for (const auto& sent : m_sentMessages) {
        auto id = m_recordIds.find(sent.get());
        bool answered = id != m_recordIds.end() && !id->second.empty() &&
                        std::find(recordIds.begin(), recordIds.end(), id->second) != recordIds.end();
        if (!answered)
            thread.push_back(sent);
    }
    m_conversationLoaded = true;
    setCurrentConversation(thread);
}

bool ConversationViewController::isUndelivered(const std::shared_ptr<Message>& message) const {
    // Keyed by the message's pointer, so only that same object counts as undelivered.
    return m_undelivered.count(message.get()) > 0;
}

ConversationViewController::Thread ConversationViewController::deliveredConversation() const {
    Thread delivered;
    std::copy_if(m_currentConversation.begin(), m_currentConversation.end(), std::back_inserter(delivered),
                 [this](const std::shared_ptr<Message>& message) { return !isUndelivered(message); });
    return delivered;
}

std::size_t ConversationViewController::tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>&,
                                                                       std::size_t) {
    // The section argument is not read: every message sits in one section.
    return m_currentConversation.size();
}

std::shared_ptr<ui::TableViewCell>
ConversationViewController::tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                           const ui::IndexPath& indexPath) {
    // Cells come from the reuse queue or are loaded from the nib, with this screen as the owner.
    auto cell = ui::dequeueOrLoadCell<ConversationTableViewCell>(*tableView, CellIdentifier,
                                                                 sharedAs<ui::Responder>());
    // A row beyond the thread gets an unconfigured cell.
    if (indexPath.row() < m_currentConversation.size()) {
        const auto& message = m_currentConversation[indexPath.row()];
        cell->configureCellWithMessageProfileImage(message, m_profileImage, isUndelivered(message));
    }
    return cell;
}

double
ConversationViewController::tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                                             const ui::IndexPath& indexPath) {
    // The height comes from configuring a whole cell for the row and measuring it: text height
    // plus RowAllowance plus the note's height, but never less than LeastRowHeight.
    auto cell = std::dynamic_pointer_cast<ConversationTableViewCell>(
        tableViewCellForRowAtIndexPath(tableView, indexPath));
    double height = cell->getMessageSize().height + RowAllowance + cell->deliveryNoteHeight();
    return std::max(height, LeastRowHeight);
}

void ConversationViewController::scrollToLastRowFromTwoRows(ui::TableViewScrollPosition position) {
    // "The last index is 1 or more": two rows or more, never an empty thread.
    if (m_currentConversation.size() >= 2)
        scrollToLastRow(position);
}

void ConversationViewController::scrollToLastRow(ui::TableViewScrollPosition position) {
    auto table = tableView();
    // Nothing is scrolled without a table or with an empty thread.
    if (!table || m_currentConversation.empty())
        return;
    // Scrolls without animation to the last row, index size - 1.
    table->scrollToRowAtIndexPathAtScrollPositionAnimated({m_currentConversation.size() - 1, 0}, position,
                                                          false);
}

void ConversationViewController::setBottomInsets(double bottom) {
    if (auto table = tableView()) {
        // The scroll indicator gets the same bottom inset, so it ends where the content ends.
        table->setContentInset({0, 0, bottom, 0});
        table->setScrollIndicatorInsets({0, 0, bottom, 0});
    }
}

// --- The input and sending ---

void ConversationViewController::setButtonColor() {
    auto button = sendButton();
    auto input = messageTextView();
    if (!button)
        return;
    // Any non-empty text enables sending, including text that is only whitespace.
    bool hasText = input && !input->text().empty();
    button->setEnabled(hasText);
    button->setTitleColorForState(hasText ? graphics::Color::accent() : DisabledSendColor,
                                  ui::ControlState::Normal);
}

void ConversationViewController::textViewDidChange(const std::shared_ptr<ui::TextView>& textView) {
    setButtonColor();
    auto heightConstraint = messageTextViewHeightConstraint();
    auto input = messageTextView();
    if (!heightConstraint || !input)
        return;
    double oldHeight = heightConstraint->constant();
    // Measures at the width of the view that changed, falling back to the outlet's width.
    double width = textView ? textView->frame().width() : input->frame().width();
    // Capped at InputHeightCap, so the input stops growing beyond it.
    double newHeight = std::min(input->sizeThatFits({width, 1e9}).height, InputHeightCap);
    // Equal heights return early, so typing within a line leaves the insets and scroll position
    // alone.
    if (newHeight == oldHeight)
        return;
    heightConstraint->setConstant(newHeight);
    if (auto table = tableView())
        setBottomInsets(table->contentInset().bottom + newHeight - oldHeight);
    scrollToLastRowFromTwoRows(ui::TableViewScrollPosition::Bottom);
}

void ConversationViewController::sendButtonWasPressed(const ui::Sender&) {
    auto input = messageTextView();
    // An empty input sends nothing.
    if (!input || input->text().empty())
        return;
    // A send to a thread that has not begun may begin it: the first such message the store takes is
    // announced, so that the Messages tab never lists a message the store does not hold.
    bool mayBegin = !hasBegun();
    auto message = Message::createWithUserMessage(nullptr, input->text());
    // The message is shown before the store answers; its null sender marks it as the student's
    // own.
    m_currentConversation.push_back(message);
    m_sentMessages.push_back(message);
    reloadTable();
    scrollToLastRow(ui::TableViewScrollPosition::Bottom);

    // Setting the text in code leaves the input at its grown height until the next edit.
    input->setText("");
    setButtonColor();
    saveMessage(message, mayBegin);
}

bool ConversationViewController::hasBegun() const {
    // m_beganAnnounced is shared with the pending completions, so an announcement from any earlier
    // send counts.
    if (*m_beganAnnounced)
        return true;
    // A message that was not sent from here came from the store.
    return std::any_of(m_currentConversation.begin(), m_currentConversation.end(),
                       [this](const std::shared_ptr<Message>& message) {
                           return std::find(m_sentMessages.begin(), m_sentMessages.end(), message) ==
                                  m_sentMessages.end();
                       });
}

void ConversationViewController::saveMessage(const std::shared_ptr<Message>& message, bool mayBegin) {
    // The completion keeps the message, not the screen: a conversation left before the store answers
    // still begins.
    std::weak_ptr<ConversationViewController> weak = weakAs<ConversationViewController>();
    // Only a send that may begin the thread carries the flag; any other send can never announce.
    auto began = mayBegin ? m_beganAnnounced : nullptr;
    auto partner = m_otherUser;
    auto recordId =
        MessageRecord::save(message->message(), m_otherUser, [weak, message, began, partner](bool saved) {
            // The first successful completion that carries the flag sets it, so later completions
            // skip the announcement.
            if (saved && began && !*began) {
                *began = true;
                announceConversationBegan(message, partner);
            }
            // If the screen is gone, the undelivered marking is skipped.
            if (auto screen = weak.lock())
                screen->saveDidEnd(message, saved);
        });
    // Kept so that setLoadedConversation can tell whether a load already holds this message.
    m_recordIds[message.get()] = recordId;
}

void ConversationViewController::announceConversationBegan(const std::shared_ptr<Message>& message,
                                                           const std::shared_ptr<User>& partner) {
    // The Messages tab takes the message over as the student's own while the post runs; it stays the
    // student's own when nobody listens.
    message->setSender(partner);
    foundation::NotificationCenter::defaultCenter().post(ConversationBeganNotification, message);
    // Reset right after the post, so the local row still counts as the student's own.
    message->setSender(nullptr);
}

void ConversationViewController::saveDidEnd(const std::shared_ptr<Message>& message, bool saved) {
    // A successful save leaves the row as it is.
    if (saved)
        return;
    m_undelivered.insert(message.get());
    // The reload draws the "Not delivered" note under the bubble.
    reloadTable();
}

void ConversationViewController::otherUserSendMessage() {
    // Appends a reply from the partner locally; it is not stored.
    m_currentConversation.push_back(Message::createWithUserMessage(m_otherUser, SoundsGood));
    reloadTable();
    scrollToLastRow(ui::TableViewScrollPosition::Bottom);
}

// --- The keyboard ---

void ConversationViewController::keyboardWillShow(const foundation::Notification& notification) {
    const auto* begin = notification.info<graphics::Rect>(ui::Keyboard::FrameBeginUserInfoKey);
    // Reads the keyboard's frame at the start of its animation; without that key the height is 0.
    double keyboardHeight = begin ? begin->height() : 0;
    // The inset covers the keyboard plus the bar's allowance, so the last row clears both.
    setBottomInsets(keyboardHeight + BarAllowance);
    if (auto constraint = messageViewBottomConstraint())
        constraint->setConstant(keyboardHeight);
    // Lays out now so the scroll below uses the moved bar.
    if (isViewLoaded())
        view()->layoutIfNeeded();
    scrollToLastRowFromTwoRows(ui::TableViewScrollPosition::Top);
}

void ConversationViewController::keyboardWillHide(const foundation::Notification&) {
    // Only the insets are reset here; hideKeyboard resets the bar's constraint.
    setBottomInsets(BottomInsetKeyboardHidden);
}

void ConversationViewController::hideKeyboard() {
    if (auto input = messageTextView())
        input->resignFirstResponder();
    if (auto constraint = messageViewBottomConstraint())
        constraint->setConstant(BarOffsetKeyboardHidden);
    if (isViewLoaded())
        view()->layoutIfNeeded();
}
