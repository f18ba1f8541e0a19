#pragma once

#include <memory>
#include <vector>

class ConversationViewController;
class Message;
class User;

// The screen that opened a conversation learns the final thread when the student goes back from it.
class ConversationViewControllerDelegate {
public:
    virtual ~ConversationViewControllerDelegate() = default;
    virtual void conversationViewControllerDidUpdateConversationWithUser(
        const std::shared_ptr<ConversationViewController>& controller,
        const std::vector<std::shared_ptr<Message>>& conversation, const std::shared_ptr<User>& user) = 0;
};
