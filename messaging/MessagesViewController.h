#pragma once

#include "ui/ViewController.h"

#include <cstddef>
#include <memory>

class MessageData;

// The Messages tab's screen. For now its name, initialiser, title and the store of the student's
// messages, which start-up and the sign-in screen load once per tab bar.
class MessagesViewController : public ui::ViewController {
public:
    static std::shared_ptr<MessagesViewController> create();

    // Creates the student's message store, which starts loading at once.
    void loadData();
    const std::shared_ptr<MessageData>& messageData() const { return m_messageData; }
    // How many loads were started, so that a test can check there is exactly one per tab bar.
    std::size_t loadDataCount() const { return m_loadDataCount; }

protected:
    MessagesViewController() = default;

private:
    std::shared_ptr<MessageData> m_messageData;
    std::size_t m_loadDataCount = 0;
};
