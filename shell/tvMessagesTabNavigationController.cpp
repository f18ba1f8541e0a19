/*
 * Builds the Messages tab shell around one messages screen, which is its only root, and passes
 * load requests on to that screen when one is set.
 */
#include "shell/tvMessagesTabNavigationController.h"

#include "messaging/MessagesViewController.h"
#include "shell/ShellBarLook.h"

std::shared_ptr<tvMessagesTabNavigationController> tvMessagesTabNavigationController::create() {
    std::shared_ptr<tvMessagesTabNavigationController> shell(new tvMessagesTabNavigationController());
    shell->setMvc(MessagesViewController::create());
    shell->setViewControllers({shell->mvc()});
    ShellBarLook::apply(*shell);
    return shell;
}

void tvMessagesTabNavigationController::loadData() {
    if (m_mvc)
        m_mvc->loadData();
}
