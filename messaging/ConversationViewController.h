#pragma once

#include "ui/Responder.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TableViewTypes.h"
#include "ui/TextViewDelegate.h"
#include "ui/ViewController.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace foundation {
struct Notification;
}
namespace graphics {
class Image;
}
namespace ui {
class Button;
class LayoutConstraint;
class TableView;
class TextView;
class View;
} // namespace ui
class ConversationViewControllerDelegate;
class Message;
class User;

// One thread of chat bubbles with a partner, oldest at the top, and a bar at the bottom with a growing
// input and a Send button. A send shows the message at once and stores it as a backend record; the first
// message of an empty thread that the store takes announces that the conversation began. Going back
// hands the thread to the delegate.
class ConversationViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::TextViewDelegate {
public:
    using Thread = std::vector<std::shared_ptr<Message>>;

    // Posted with a Message whose sender is the partner when a conversation begins.
    static inline const std::string ConversationBeganNotification = "Conversation Began";
    static inline const std::string CellIdentifier = "ConversationTableViewCell";

    static constexpr double EstimatedRowHeight = 40;
    static constexpr double RowAllowance = 4;
    static constexpr double LeastRowHeight = 40;
    static constexpr double BottomInsetKeyboardHidden = 92;
    static constexpr double BarAllowance = 43;
    static constexpr double BarOffsetKeyboardHidden = 49;
    static constexpr double InputHeightCap = 90;

    // The auto-response flag is not used: the partner never answers by itself.
    static std::shared_ptr<ConversationViewController>
    createWithDelegateWithConversationWithUserWithAutoresponse(
        const std::shared_ptr<ConversationViewControllerDelegate>& delegate, const Thread& conversation,
        const std::shared_ptr<User>& user, bool autoresponse);
    ~ConversationViewController() override;

    const Thread& currentConversation() const { return m_currentConversation; }
    // Replaces the thread.
    void setCurrentConversation(const Thread& conversation) { m_currentConversation = conversation; }
    // The thread the backend holds, with the record id of each message: it replaces the thread, and the
    // messages sent here before it arrived stay after it unless it holds their records already.
    void setLoadedConversation(const Thread& conversation, const std::vector<std::string>& recordIds);
    // Whether a loaded thread has arrived.
    bool isConversationLoaded() const { return m_conversationLoaded; }
    // The messages sent from this screen, in order.
    const Thread& sentMessages() const { return m_sentMessages; }
    // Whether the message, sent here, was not stored (a refused save, or nobody signed in).
    bool isUndelivered(const std::shared_ptr<Message>& message) const;
    void reloadTable();

    const std::shared_ptr<User>& otherUser() const { return m_otherUser; }
    std::shared_ptr<ConversationViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    bool autoresponse() const { return m_autoresponse; }
    const std::shared_ptr<graphics::Image>& profileImage() const { return m_profileImage; }
    bool initialScrollDone() const { return m_initialScrollDone; }

    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }
    std::shared_ptr<ui::TextView> messageTextView() const { return m_messageTextView.lock(); }
    std::shared_ptr<ui::Button> sendButton() const { return m_sendButton.lock(); }
    std::shared_ptr<ui::View> messageView() const { return m_messageView.lock(); }
    std::shared_ptr<ui::LayoutConstraint> messageViewBottomConstraint() const {
        return m_messageViewBottomConstraint.lock();
    }
    std::shared_ptr<ui::LayoutConstraint> messageTextViewHeightConstraint() const {
        return m_messageTextViewHeightConstraint.lock();
    }

    // View life cycle.
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    // Going back (the screen has left its navigation stack) tells the delegate; another tab does not.
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

    // The thread's table.
    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>& tableView,
                                               std::size_t section) override;
    std::shared_ptr<ui::TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                   const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(const std::shared_ptr<ui::TableView>& tableView,
                                            const ui::IndexPath& indexPath) override;

    // The input grows with its text up to 90 points and shrinks again.
    void textViewDidChange(const std::shared_ptr<ui::TextView>& textView) override;
    void sendButtonWasPressed(const ui::Sender& sender);
    void keyboardWillShow(const foundation::Notification& notification);
    void keyboardWillHide(const foundation::Notification& notification);
    void hideKeyboard();
    void setButtonColor();
    void otherUserSendMessage();

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;
    ui::ActionHandler actionNamed(const std::string& name) override;

protected:
    ConversationViewController() = default;

private:
    void setBottomInsets(double bottom);
    // Scrolls to the last row when there are two rows or more.
    void scrollToLastRowFromTwoRows(ui::TableViewScrollPosition position);
    void scrollToLastRow(ui::TableViewScrollPosition position);
    void fetchProfilePicture();
    // Whether the thread holds a message the store took: one it answered with, or one sent here and
    // announced.
    bool hasBegun() const;
    void saveMessage(const std::shared_ptr<Message>& message, bool mayBegin);
    static void announceConversationBegan(const std::shared_ptr<Message>& message,
                                          const std::shared_ptr<User>& partner);
    void saveDidEnd(const std::shared_ptr<Message>& message, bool saved);
    // The thread without the messages that were never stored.
    Thread deliveredConversation() const;

    Thread m_currentConversation;
    std::weak_ptr<ui::TableView> m_tableView;
    std::weak_ptr<ui::TextView> m_messageTextView;
    bool m_initialScrollDone = false;
    std::weak_ptr<ui::Button> m_sendButton;
    std::weak_ptr<ui::LayoutConstraint> m_messageViewBottomConstraint;
    std::weak_ptr<ui::LayoutConstraint> m_messageTextViewHeightConstraint;
    std::weak_ptr<ui::View> m_messageView;
    std::shared_ptr<User> m_otherUser;
    bool m_autoresponse = false;
    std::shared_ptr<graphics::Image> m_profileImage;
    std::weak_ptr<ConversationViewControllerDelegate> m_delegate;

    // The messages sent here and the record each was stored under (none when nothing was stored).
    Thread m_sentMessages;
    std::map<const Message*, std::string> m_recordIds;
    std::set<const Message*> m_undelivered;
    // Shared with the saves in flight, which may end after the screen.
    std::shared_ptr<bool> m_beganAnnounced = std::make_shared<bool>(false);
    bool m_conversationLoaded = false;
};
