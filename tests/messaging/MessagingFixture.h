#pragma once

#include "support/AppFixture.h"

#include "backend/Value.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ConversationViewController;
class MessageTableViewCell;
class MessagesViewController;
class User;
namespace backend {
class Client;
}
namespace ui {
class NavigationController;
}

// The application on a simulated phone with the signed-in student "me", and other students in the same
// store, each on a device of their own, who can write to "me". Screens are reached through the tab
// bar's Messages stack.
class MessagingFixture {
public:
    static constexpr const char* Me = "me";

    MessagingFixture();
    ~MessagingFixture();

    AppFixture& app() { return m_app; }
    device::Driver& driver() { return m_app.driver(); }
    void settle() { m_app.device().settle(); }

    // Signs another student up with a first and last name (and more values).
    void addStudent(const std::string& username, const std::string& firstName,
                    const std::map<std::string, backend::Value>& values = {});
    // Stores a message as the sender's own device does ("me" included), settled.
    void message(const std::string& from, const std::string& to, const std::string& text);
    // Gives a student a stored picture (any bytes: a picture or not).
    void setPicture(const std::string& username, const std::vector<std::uint8_t>& data);

    // Signs "me" up and launches the application on the Home tab, the message store loaded.
    void launch();

    std::shared_ptr<MessagesViewController> messagesScreen() const;
    std::shared_ptr<ui::NavigationController> messagesShell() const;
    std::shared_ptr<ui::NavigationController> homeShell() const;
    // The screen on top of the Messages stack as a conversation; null when it is not one.
    std::shared_ptr<ConversationViewController> topConversation() const;
    // A partner as the find screen makes them.
    static std::shared_ptr<User> partner(const std::string& username, const std::string& name,
                                         const std::vector<std::string>& sharedClasses = {});

    // The Messages tab's rows as shown: "name | shared classes | last message".
    std::vector<std::string> rows();
    // The texts of a conversation's bubbles, own ones marked "me: ".
    static std::vector<std::string> bubbles(const ConversationViewController& screen);

private:
    std::shared_ptr<backend::Client> client(const std::string& username);
    // Signs "me" up on the application's own device, once.
    void signUpMe();

    AppFixture m_app;
    std::map<std::string, std::shared_ptr<backend::Client>> m_clients;
    bool m_meSignedUp = false;
};
