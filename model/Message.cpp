/*
 * Factories for chat messages: create() gives an empty message with no sender, and the
 * two-argument form fills the sender and text through the setters.
 */
#include "model/Message.h"

#include "model/User.h"

std::shared_ptr<Message> Message::create() {
    return std::make_shared<Message>();
}

std::shared_ptr<Message> Message::createWithUserMessage(const std::shared_ptr<User>& user,
                                                        const std::string& message) {
    auto result = create();
    result->setSender(user);
    result->setMessage(message);
    return result;
}
