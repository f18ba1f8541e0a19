#include "messaging/ConversationViewController.h"

#include "messaging/ConversationViewControllerDelegate.h"
#include "model/Message.h"
#include "model/User.h"
#include "ui/NavigationController.h"

#include <algorithm>

std::shared_ptr<ConversationViewController>
ConversationViewController::createWithDelegateWithConversationWithUserWithAutoresponse(
    const std::shared_ptr<ConversationViewControllerDelegate>& delegate,
    const std::vector<std::shared_ptr<Message>>& conversation, const std::shared_ptr<User>& user, bool) {
    std::shared_ptr<ConversationViewController> controller(new ConversationViewController());
    controller->m_delegate = delegate;
    controller->m_currentConversation = conversation;
    controller->setTitle(user ? user->name() : std::string());
    controller->m_otherUser = user;
    return controller;
}

void ConversationViewController::viewWillDisappear(bool animated) {
    bool stillStacked = false;
    if (auto navigation = navigationController()) {
        const auto& stack = navigation->viewControllers();
        stillStacked = std::find(stack.begin(), stack.end(), sharedAs<ui::ViewController>()) != stack.end();
    }
    if (!stillStacked) {
        if (auto delegate = this->delegate())
            delegate->conversationViewControllerDidUpdateConversationWithUser(
                sharedAs<ConversationViewController>(), m_currentConversation, m_otherUser);
    }
    ViewController::viewWillDisappear(animated);
}
