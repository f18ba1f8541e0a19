/*
 * Binds the compose screen's outlets and actions by name, sets up the text view, send button and
 * tap-to-dismiss when the view loads, and keeps the button in step with the text. Starting to edit
 * records the scroll offset, and a tap on the scroll view restores it and hides the keyboard.
 * Sending shows a confirmation alert, and only its "OK" handler passes the recipient and the typed
 * text to the delegate.
 */
#include "messaging/SendAMessageViewController.h"

#include "foundation/Format.h"
#include "graphics/Color.h"
#include "model/User.h"
#include "ui/ActionTable.h"
#include "ui/AlertAction.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/OutletTable.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"
#include "widgets/MultiLineFieldTextView.h"

// The delegate is kept only weakly and the recipient strongly, so the caller must keep the
// delegate alive for it to hear of a sent message.
std::shared_ptr<SendAMessageViewController> SendAMessageViewController::createWithDelegateUserToContact(
    const std::shared_ptr<SendAMessageViewControllerDelegate>& delegate,
    const std::shared_ptr<User>& userToContact) {
    std::shared_ptr<SendAMessageViewController> controller(new SendAMessageViewController());
    controller->m_delegate = delegate;
    controller->m_user = userToContact;
    return controller;
}

bool SendAMessageViewController::bindOutlet(const std::string& name,
                                            const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<SendAMessageViewController> table{
        {"scrollView", &SendAMessageViewController::m_scrollView},
        {"messageTextView", &SendAMessageViewController::m_messageTextView},
        {"buttonView", &SendAMessageViewController::m_buttonView},
        {"button", &SendAMessageViewController::m_button},
    };
    // Names missing from the table fall through to the base class, so its own outlets still bind.
    return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
}

ui::ActionHandler SendAMessageViewController::actionNamed(const std::string& name) {
    static const ui::ActionTable<SendAMessageViewController> table{
        {"sendMessageButtonWasClicked:", &SendAMessageViewController::sendMessageButtonWasClicked},
        {"resignAllKeyboards", &SendAMessageViewController::resignAllKeyboards},
    };
    // Unknown action names go to the base class, which decides what an unmatched name yields.
    if (auto handler = table.bind(*this, name))
        return handler;
    return ViewController::actionNamed(name);
}

void SendAMessageViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto input = messageTextView();
    if (input) {
        input->setPlaceholderText(
            foundation::format("Enter your message to %@", m_user ? m_user->name() : ""));
        input->setReturnKeyType(ui::ReturnKeyType::Done);
    }
    // Run once here so the strip and button match the text before the first edit happens.
    setButtonColor();
    if (auto scroll = scrollView())
        scroll->addGestureRecognizer(ui::TapGestureRecognizer::createWithTargetAction(
            sharedAs<ui::Responder>(), "resignAllKeyboards"));
    if (input)
        input->setDelegate(weakAs<ui::TextViewDelegate>());
}

void SendAMessageViewController::textViewDidBeginEditing(const std::shared_ptr<ui::TextView>& textView) {
    // Saves the offset from before editing so that resignAllKeyboards can go back to it; without a
    // scroll view, nothing is recorded.
    if (auto scroll = scrollView())
        m_editingScroll.beginEditing(*scroll, *textView);
}

bool SendAMessageViewController::textViewShouldChangeTextInRangeReplacementText(
    const std::shared_ptr<ui::TextView>& textView, ui::TextRange, const std::string& text) {
    // The return key ends editing; pasted text with line breaks in it is taken as it is.
    if (text == "\n") {
        textView->resignFirstResponder();
        // Returning false keeps the typed line break out of the text.
        return false;
    }
    return true;
}

void SendAMessageViewController::textViewDidChange(const std::shared_ptr<ui::TextView>&) {
    setButtonColor();
}

void SendAMessageViewController::setButtonColor() {
    auto input = messageTextView();
    // A missing text view counts as empty, so the button is then grey and disabled.
    bool hasText = input && !input->text().empty();
    if (auto strip = buttonView())
        strip->setBackgroundColor(hasText ? graphics::Color::accent() : graphics::Color::lightGrey());
    if (auto send = button())
        send->setEnabled(hasText);
}

void SendAMessageViewController::resignAllKeyboards() {
    // The offset is restored before the keyboard is dismissed, both only when their outlet still
    // exists.
    if (auto scroll = scrollView())
        m_editingScroll.restore(*scroll);
    if (auto input = messageTextView())
        input->resignFirstResponder();
}

void SendAMessageViewController::sendMessageButtonWasClicked(const ui::Sender&) {
    auto alert =
        ui::AlertController::create("Your message has been sent.", "", ui::AlertControllerStyle::Alert);
    // The handler keeps the screen until it has run, so the delegate always learns of the message.
    auto self = sharedAs<SendAMessageViewController>();
    alert->addAction(ui::AlertAction::create("OK", ui::AlertActionStyle::Default, [self](const auto&) {
        auto input = self->messageTextView();
        if (input)
            input->resignFirstResponder();
        if (auto delegate = self->delegate())
            delegate->sendAMessageViewControllerDidContactUserWithMessage(
                self, self->m_user, input ? input->text() : std::string());
    }));
    alert->view()->setTintColor(graphics::Color::accent());
    // The delegate is told nothing here; that happens only when "OK" is tapped.
    presentViewControllerAnimatedCompletion(alert, true, nullptr);
}
