#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace backend {
class Object;
class User;
} // namespace backend
class Message;
class User;

// The signed-in student's messages grouped by partner, loaded once from the backend: one find for every
// message to or from the student, oldest first, and one look-up per partner. After the load only the
// messages screen changes the two containers, in place.
class MessageData : public foundation::Object {
public:
    using Thread = std::vector<std::shared_ptr<Message>>;
    using Conversations = std::map<std::string, Thread>;
    using LoadCompletion = std::function<void()>;

    // Starts the load and returns at once with both containers empty. The completion, when given, runs
    // on the main loop once the answer has filled them (or at once there when nobody is signed in).
    static std::shared_ptr<MessageData> create(LoadCompletion completion = {});

    // Each partner's thread, by the partner's user name, oldest first. Every loaded message carries its
    // partner as sender, whoever wrote it.
    Conversations& conversations() { return m_conversations; }
    const Conversations& conversations() const { return m_conversations; }
    void setConversations(const Conversations& conversations) { m_conversations = conversations; }
    // The partners, each once, in the order of their oldest message.
    std::vector<std::shared_ptr<User>>& contactedUsers() { return m_contactedUsers; }
    const std::vector<std::shared_ptr<User>>& contactedUsers() const { return m_contactedUsers; }
    void setContactedUsers(const std::vector<std::shared_ptr<User>>& users) { m_contactedUsers = users; }

    // Files each message, in order, at the end of the thread of its sender's user name.
    void updateDict(const std::vector<std::shared_ptr<Message>>& messages);

    // Whether the backend has answered (also with a failure).
    bool isLoaded() const { return m_loaded; }
    // How many partners the load looked up (each at most once).
    std::size_t lookUpCount() const { return m_lookUpCount; }

private:
    MessageData() = default;
    void startLoad(LoadCompletion completion);
    void answerDidArrive(const std::vector<std::shared_ptr<backend::Object>>& records,
                         const std::string& currentUsername);
    std::shared_ptr<User> partnerNamed(const std::string& username,
                                       std::map<std::string, std::shared_ptr<User>>& userCache);

    Conversations m_conversations;
    std::vector<std::shared_ptr<User>> m_contactedUsers;
    bool m_loaded = false;
    std::size_t m_lookUpCount = 0;
};
