#pragma once

#include "ui/TabBarController.h"
#include "ui/TabBarControllerDelegate.h"

#include <memory>

class tvMessagesTabNavigationController;

// The tab bar of a signed-in student: Home, Messages and Me, each a navigation shell that builds its
// root screen at once (no screen loads its view until it is shown).
class tvTabBarController : public ui::TabBarController, public ui::TabBarControllerDelegate {
public:
    static std::shared_ptr<tvTabBarController> create();

    // The Messages shell (not the messages screen); start-up and sign-in send it loadData.
    std::shared_ptr<tvMessagesTabNavigationController> messagesController() const {
        return m_messagesController;
    }
    void setMessagesController(const std::shared_ptr<tvMessagesTabNavigationController>& controller) {
        m_messagesController = controller;
    }
    void loadMessageData();

    void viewDidLoad() override;

protected:
    tvTabBarController() = default;

private:
    void buildTabs();

    std::shared_ptr<tvMessagesTabNavigationController> m_messagesController;
};
