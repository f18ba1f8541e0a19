#pragma once

#include <memory>
#include <string>

class SendAMessageViewController;
class User;

// Told by the compose screen when the student confirms that a message was sent: the screen itself keeps
// nothing and stores nothing, so the delegate does both, and dismisses the screen.
class SendAMessageViewControllerDelegate {
public:
    virtual ~SendAMessageViewControllerDelegate() = default;
    virtual void sendAMessageViewControllerDidContactUserWithMessage(
        const std::shared_ptr<SendAMessageViewController>& controller, const std::shared_ptr<User>& user,
        const std::string& message) = 0;
};
