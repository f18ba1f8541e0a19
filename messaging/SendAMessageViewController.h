#pragma once

#include "messaging/SendAMessageViewControllerDelegate.h"
#include "ui/TextViewDelegate.h"
#include "ui/ViewController.h"
#include "widgets/EditingScrollPosition.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class ScrollView;
class View;
} // namespace ui
class MultiLineFieldTextView;
class User;

// The stand-alone compose screen: one message to one student. The send button works only with some
// text; sending shows "Your message has been sent." and, on "OK", hands the recipient and the text to
// the delegate. The screen keeps no message and never talks to the backend.
class SendAMessageViewController : public ui::ViewController, public ui::TextViewDelegate {
public:
    static std::shared_ptr<SendAMessageViewController>
    createWithDelegateUserToContact(const std::shared_ptr<SendAMessageViewControllerDelegate>& delegate,
                                    const std::shared_ptr<User>& userToContact);

    // Outlets.
    std::shared_ptr<ui::ScrollView> scrollView() const { return m_scrollView.lock(); }
    std::shared_ptr<MultiLineFieldTextView> messageTextView() const { return m_messageTextView.lock(); }
    std::shared_ptr<ui::View> buttonView() const { return m_buttonView.lock(); }
    std::shared_ptr<ui::Button> button() const { return m_button.lock(); }

    // The recipient.
    const std::shared_ptr<User>& user() const { return m_user; }
    void setUser(const std::shared_ptr<User>& user) { m_user = user; }
    std::shared_ptr<SendAMessageViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<SendAMessageViewControllerDelegate>& delegate) {
        m_delegate = delegate;
    }
    graphics::Point scrollViewStartOffset() const { return m_editingScroll.startOffset(); }

    void viewDidLoad() override;

    void textViewDidBeginEditing(const std::shared_ptr<ui::TextView>& textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(const std::shared_ptr<ui::TextView>& textView,
                                                        ui::TextRange range,
                                                        const std::string& text) override;
    void textViewDidChange(const std::shared_ptr<ui::TextView>& textView) override;

    // The send button.
    void sendMessageButtonWasClicked(const ui::Sender& sender);
    // A tap on the scroll view: back to the offset from before editing, and no keyboard.
    void resignAllKeyboards();
    // Accent strip and an enabled button with some text; light grey and disabled without.
    void setButtonColor();

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;
    ui::ActionHandler actionNamed(const std::string& name) override;

protected:
    SendAMessageViewController() = default;

private:
    std::weak_ptr<ui::ScrollView> m_scrollView;
    std::weak_ptr<MultiLineFieldTextView> m_messageTextView;
    std::weak_ptr<ui::View> m_buttonView;
    std::weak_ptr<ui::Button> m_button;
    std::shared_ptr<User> m_user;
    std::weak_ptr<SendAMessageViewControllerDelegate> m_delegate;
    EditingScrollPosition m_editingScroll;
};
