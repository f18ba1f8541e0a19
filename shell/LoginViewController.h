#pragma once

#include "ui/Responder.h"
#include "ui/TextFieldDelegate.h"
#include "ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace backend {
class Error;
class User;
} // namespace backend
namespace ui {
class Button;
class LayoutConstraint;
class TextField;
} // namespace ui

// The sign-in and sign-up screen, the window's root whenever nobody is signed in. It opens in its
// log-in form (user name, password, "Sign In", "Register"); the first register tap reveals the first
// name, last name and e-mail fields above the user name, the second submits the sign-up when every
// field holds text and otherwise hides them again. A successful log-in or sign-up puts a fresh tab bar
// at the window's root; a failed one shows an alert with the backend's description.
//
// Whether the register button is in its second tap lives at file level, shared by every instance, and
// each screen resets it when its view loads.
class LoginViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<LoginViewController> create();

    // The file-level register flag: true from the tap that reveals the sign-up fields until the next.
    static bool isRegisterMode();

    // Outlets from the interface file.
    std::shared_ptr<ui::TextField> usernameTextField() const { return m_usernameTextField.lock(); }
    std::shared_ptr<ui::TextField> passwordTextField() const { return m_passwordTextField.lock(); }
    std::shared_ptr<ui::TextField> firstNameTextField() const { return m_firstNameTextField.lock(); }
    std::shared_ptr<ui::TextField> lastNameTextField() const { return m_lastNameTextField.lock(); }
    std::shared_ptr<ui::TextField> emailField() const { return m_emailField.lock(); }
    std::shared_ptr<ui::Button> signInButton() const { return m_signInButton.lock(); }
    std::shared_ptr<ui::Button> registerButton() const { return m_registerButton.lock(); }
    std::shared_ptr<ui::LayoutConstraint> usernameTopPositionConstraint() const {
        return m_usernameTopPositionConstraint.lock();
    }

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    // Back to the log-in form: clears the register flag and hides the three sign-up fields.
    void layoutFieldsAndButtons();
    // First tap reveals the sign-up fields; the second submits the sign-up or hides them again.
    void registerAction(const ui::Sender& sender);
    void slideLoginFieldsDown();
    void slideLoginFieldsUp();
    bool allFieldsValid();
    // True when the field holds at least one character; spaces count.
    bool isValidTextField(const std::shared_ptr<ui::TextField>& textField);
    void registerNewAccountAction();
    void uiSignInAction(const ui::Sender& sender);

    // The return key moves down the fields in screen order and closes the keyboard after the last.
    bool textFieldShouldReturn(const std::shared_ptr<ui::TextField>& textField) override;

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;
    ui::ActionHandler actionNamed(const std::string& name) override;

    // The completions of the sign-up and the log-in, on the main thread. A sign-up counts only when
    // it succeeded without an error; a log-in only when it brought a user. A failure is shown only
    // while this screen is still in the window.
    void signUpDidFinish(bool succeeded, const std::optional<backend::Error>& error);
    void logInDidFinish(const std::shared_ptr<backend::User>& user,
                        const std::optional<backend::Error>& error);

protected:
    LoginViewController() = default;

private:
    static void replaceLocalClassListWithClassesOf(const backend::User& user);
    // Builds a fresh tab bar, starts its message load and makes it the window's root.
    static void showNewTabBar(bool selectHome);
    void presentFailureAlert(const std::string& title, const std::optional<backend::Error>& error);
    void setSignUpFieldsHidden(bool hidden);
    void setSignUpFieldsAlpha(double alpha);
    // Whether this screen is still in the window (a completion may arrive after it was replaced).
    bool isOnScreen();

    std::weak_ptr<ui::TextField> m_usernameTextField;
    std::weak_ptr<ui::TextField> m_passwordTextField;
    std::weak_ptr<ui::TextField> m_firstNameTextField;
    std::weak_ptr<ui::TextField> m_lastNameTextField;
    std::weak_ptr<ui::TextField> m_emailField;
    std::weak_ptr<ui::Button> m_signInButton;
    std::weak_ptr<ui::Button> m_registerButton;
    std::weak_ptr<ui::LayoutConstraint> m_usernameTopPositionConstraint;
    // Whether the user-name field stands moved down with the sign-up fields above it, so that the
    // field is moved only from one form to the other, never twice the same way.
    bool m_signUpFormShown = false;
};
