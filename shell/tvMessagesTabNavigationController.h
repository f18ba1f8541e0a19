#pragma once

#include "ui/NavigationController.h"

#include <memory>

class MessagesViewController;

// The Messages tab's navigation shell. Its root messages screen stays the same for the shell's life,
// so a load always reaches it.
class tvMessagesTabNavigationController : public ui::NavigationController {
public:
    static std::shared_ptr<tvMessagesTabNavigationController> create();

    std::shared_ptr<MessagesViewController> mvc() const { return m_mvc; }
    void setMvc(const std::shared_ptr<MessagesViewController>& mvc) { m_mvc = mvc; }

    // Forwards the load to the messages screen.
    void loadData();

protected:
    tvMessagesTabNavigationController() = default;

private:
    std::shared_ptr<MessagesViewController> m_mvc;
};
