/*
 * Collects every "Conversation Began" notification posted while a listener lives: start() creates
 * the listener, registers a handler with the default center and returns it, and the destructor
 * unregisters it. Tests read heard afterwards, in posting order.
 */
#pragma once

#include "messaging/ConversationViewController.h"
#include "model/Message.h"

#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Object.h"

#include <memory>
#include <vector>

// Hears "Conversation Began" from the moment it starts until it is destroyed, keeping each message
// announced.
struct ConversationBeganListener : foundation::Object {
    static std::shared_ptr<ConversationBeganListener> start() {
        auto listener = std::make_shared<ConversationBeganListener>();
        foundation::NotificationCenter::defaultCenter().addObserver(
            listener, ConversationViewController::ConversationBeganNotification,
            [raw = listener.get()](const foundation::Notification& notification) {
                // dynamic_pointer_cast gives null when the object is not a Message, and that null
                // is kept all the same.
                raw->heard.push_back(std::dynamic_pointer_cast<Message>(notification.object));
            });
        return listener;
    }
    ~ConversationBeganListener() override {
        foundation::NotificationCenter::defaultCenter().removeObserver(this);
    }

    std::vector<std::shared_ptr<Message>> heard;
};
