#pragma once

#include "ui/ViewController.h"

#include <cstddef>
#include <memory>

// The Messages tab's screen. For now its name, initialiser, title and the load that start-up and the
// sign-in screen send once per tab bar.
class MessagesViewController : public ui::ViewController {
public:
    static std::shared_ptr<MessagesViewController> create();

    // Starts loading the student's messages.
    void loadData();
    // How many loads were started, so that a test can check there is exactly one per tab bar.
    std::size_t loadDataCount() const { return m_loadDataCount; }

protected:
    MessagesViewController() = default;

private:
    std::size_t m_loadDataCount = 0;
};
