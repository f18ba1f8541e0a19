#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

class User;

// One chat message: the partner it was exchanged with and its text. No sender means the signed-in
// student's own message.
class Message : public foundation::Object {
public:
    static std::shared_ptr<Message> create();
    static std::shared_ptr<Message> createWithUserMessage(const std::shared_ptr<User>& user,
                                                          const std::string& message);

    const std::shared_ptr<User>& sender() const { return m_sender; }
    void setSender(const std::shared_ptr<User>& sender) { m_sender = sender; }
    const std::string& message() const { return m_message; }
    void setMessage(const std::string& message) { m_message = message; }

private:
    std::shared_ptr<User> m_sender;
    std::string m_message;
};
