#pragma once

#include "ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

class ConversationViewControllerDelegate;
class Message;
class User;

// One thread with a partner. For now it shows only the partner (its title) and keeps the thread it was
// given; going back hands the thread to the delegate, so the screens that open it work end to end.
class ConversationViewController : public ui::ViewController {
public:
    // Posted with a Message whose sender is the partner when a conversation begins.
    static inline const std::string ConversationBeganNotification = "Conversation Began";

    // The auto-response flag is not used: the partner never answers by itself.
    static std::shared_ptr<ConversationViewController>
    createWithDelegateWithConversationWithUserWithAutoresponse(
        const std::shared_ptr<ConversationViewControllerDelegate>& delegate,
        const std::vector<std::shared_ptr<Message>>& conversation, const std::shared_ptr<User>& user,
        bool autoresponse);

    const std::vector<std::shared_ptr<Message>>& currentConversation() const { return m_currentConversation; }
    void setCurrentConversation(const std::vector<std::shared_ptr<Message>>& conversation) {
        m_currentConversation = conversation;
    }
    const std::shared_ptr<User>& otherUser() const { return m_otherUser; }
    std::shared_ptr<ConversationViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    bool autoresponse() const { return false; }

    // Going back (the screen has left its navigation stack) tells the delegate; another tab does not.
    void viewWillDisappear(bool animated) override;

protected:
    ConversationViewController() = default;

private:
    std::weak_ptr<ConversationViewControllerDelegate> m_delegate;
    std::vector<std::shared_ptr<Message>> m_currentConversation;
    std::shared_ptr<User> m_otherUser;
};
