#include "messaging/MessagesViewController.h"

#include "messaging/MessageData.h"

std::shared_ptr<MessagesViewController> MessagesViewController::create() {
    std::shared_ptr<MessagesViewController> controller(new MessagesViewController());
    controller->setTitle("Messages");
    return controller;
}

void MessagesViewController::loadData() {
    ++m_loadDataCount;
    m_messageData = MessageData::create();
}
