/*
 * Runs the sign-in screen. Outlets and actions from the interface file are bound by name through
 * tables. The register button moves between the log-in and sign-up forms by fading three fields
 * and shifting the user-name constraint. Backend calls finish in completions that either swap a
 * fresh tab bar into the window or show an alert. The file-level register flag is shared by every
 * screen, while m_signUpFormShown is per screen and keeps the constraint from moving twice the
 * same way. A log-in also copies the user's stored class list to the device before the tab bar
 * appears.
 */
#include "shell/LoginViewController.h"

#include "backend/Error.h"
#include "backend/User.h"
#include "foundation/Log.h"
#include "model/LocalClassList.h"
#include "model/UserKeys.h"
#include "model/UserRecord.h"
#include "shell/AppDelegate.h"
#include "shell/tvMessagesTabNavigationController.h"
#include "shell/tvTabBarController.h"
#include "ui/ActionTable.h"
#include "ui/AlertAction.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/LayoutConstraint.h"
#include "ui/OutletTable.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/Window.h"

#include <cstdint>
#include <vector>

namespace {

// Shared by every sign-in screen of the run; each one clears it when its view loads.
bool registerMode = false;
// The height of one field row; the sign-up fields take three rows above the user-name field.
constexpr std::int32_t fieldRowHeight = 36;

// Every slide runs this long and starts at once, with a delay of zero.
constexpr double slideDuration = 0.4;
constexpr const char* registeringFailedTitle = "There was an error registering.";
constexpr const char* loggingInFailedTitle = "There was an error logging in.";

// Null when there is no shared application or delegateAs yields null; showNewTabBar then returns
// without touching the window.
std::shared_ptr<AppDelegate> appDelegate() {
    auto application = ui::Application::shared();
    return application ? application->delegateAs<AppDelegate>() : nullptr;
}

// An unbound outlet reads as empty text, so the backend gets "" instead of the call failing.
std::string textOf(const std::shared_ptr<ui::TextField>& field) {
    return field ? field->text() : std::string();
}

} // namespace

std::shared_ptr<LoginViewController> LoginViewController::create() {
    return std::shared_ptr<LoginViewController>(new LoginViewController());
}

bool LoginViewController::isRegisterMode() {
    return registerMode;
}

// Outlets are kept as weak pointers; a name this table doesn't know goes to the base class.
bool LoginViewController::bindOutlet(const std::string& name,
                                     const std::shared_ptr<foundation::Object>& object) {
    static const ui::OutletTable<LoginViewController> table{
        {"usernameTextField", &LoginViewController::m_usernameTextField},
        {"passwordTextField", &LoginViewController::m_passwordTextField},
        {"firstNameTextField", &LoginViewController::m_firstNameTextField},
        {"lastNameTextField", &LoginViewController::m_lastNameTextField},
        {"emailField", &LoginViewController::m_emailField},
        {"signInButton", &LoginViewController::m_signInButton},
        {"registerButton", &LoginViewController::m_registerButton},
        {"usernameTopPositionConstraint", &LoginViewController::m_usernameTopPositionConstraint},
    };
    return table.bind(*this, name, object) || ViewController::bindOutlet(name, object);
}

// Action names keep the interface file's trailing colon; unknown names fall through to the base
// class.
ui::ActionHandler LoginViewController::actionNamed(const std::string& name) {
    static const ui::ActionTable<LoginViewController> table{
        {"uiSignInAction:", &LoginViewController::uiSignInAction},
        {"registerAction:", &LoginViewController::registerAction},
    };
    if (auto handler = table.bind(*this, name))
        return handler;
    return ViewController::actionNamed(name);
}

void LoginViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Weak, so the fields don't keep this screen alive; fields missing from the interface file are
    // skipped.
    auto self = weakAs<ui::TextFieldDelegate>();
    for (const auto& field : {firstNameTextField(), lastNameTextField(), emailField(), usernameTextField(),
                              passwordTextField()}) {
        if (field)
            field->setDelegate(self);
    }
    // Resets the shared register flag, so a flag an earlier screen left true can't make the first
    // tap here submit.
    layoutFieldsAndButtons();
}

void LoginViewController::didReceiveMemoryWarning() {
    ViewController::didReceiveMemoryWarning();
}

void LoginViewController::layoutFieldsAndButtons() {
    registerMode = false;
    m_signUpFormShown = false;
    setSignUpFieldsHidden(true);
}

void LoginViewController::registerAction(const ui::Sender&) {
    if (!registerMode) {
        registerMode = true;
        // After a sign-up that is still under way or has failed, the fields are already shown.
        if (!m_signUpFormShown)
            slideLoginFieldsDown();
        return;
    }
    // Second tap: the flag goes back to false whatever follows, so after the fields are hidden the
    // next tap reveals them again.
    registerMode = false;
    if (allFieldsValid())
        registerNewAccountAction();
    else
        slideLoginFieldsUp();
}

// Guarded so a second call while the form is shown doesn't move the constraint another three rows.
void LoginViewController::slideLoginFieldsDown() {
    if (m_signUpFormShown)
        return;
    m_signUpFormShown = true;
    setSignUpFieldsHidden(false);
    // The fields start unhidden but invisible, so the cross-dissolve fades them from alpha 0 to 1.
    ui::View::performWithoutAnimation([this] { setSignUpFieldsAlpha(0); });
    auto self = sharedAs<LoginViewController>();
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        slideDuration, 0, ui::AnimationOptions::TransitionCrossDissolve,
        [self] {
            self->setSignUpFieldsAlpha(1);
            if (auto constraint = self->usernameTopPositionConstraint())
                constraint->setConstant(constraint->constant() + 3 * fieldRowHeight);
            self->view()->layoutIfNeeded();
        },
        [self](bool) {
            // A hide started before this reveal ended has the last word.
            if (self->m_signUpFormShown)
                self->setSignUpFieldsHidden(false);
        });
}

// Mirrors the slide down: fades the fields out, raises the constraint by the same 108 points, and
// hides the fields only if no reveal started in the meantime.
void LoginViewController::slideLoginFieldsUp() {
    if (!m_signUpFormShown)
        return;
    m_signUpFormShown = false;
    auto self = sharedAs<LoginViewController>();
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        slideDuration, 0, ui::AnimationOptions::TransitionCrossDissolve,
        [self] {
            self->setSignUpFieldsAlpha(0);
            if (auto constraint = self->usernameTopPositionConstraint())
                constraint->setConstant(constraint->constant() - 3 * fieldRowHeight);
            self->view()->layoutIfNeeded();
        },
        [self](bool) {
            if (!self->m_signUpFormShown)
                self->setSignUpFieldsHidden(true);
        });
}

// Stops at the first field, in screen order, that is missing or empty.
bool LoginViewController::allFieldsValid() {
    return isValidTextField(firstNameTextField()) && isValidTextField(lastNameTextField()) &&
           isValidTextField(emailField()) && isValidTextField(usernameTextField()) &&
           isValidTextField(passwordTextField());
}

bool LoginViewController::isValidTextField(const std::shared_ptr<ui::TextField>& textField) {
    return textField && !textField->text().empty();
}

void LoginViewController::registerNewAccountAction() {
    // The new record gets the typed credentials and names, an empty currentClasses list, and
    // hasPreviouslyActivated set to false.
    auto user = backend::User::create();
    user->setUsername(textOf(usernameTextField()));
    user->setPassword(textOf(passwordTextField()));
    user->setEmail(textOf(emailField()));
    user->setObjectForKey(textOf(firstNameTextField()), UserKeys::firstName);
    user->setObjectForKey(textOf(lastNameTextField()), UserKeys::lastName);
    user->setObjectForKey(std::vector<std::string>{}, UserKeys::currentClasses);
    user->setObjectForKey(false, UserKeys::hasPreviouslyActivated);
    // The screen stays alive until its completion has run.
    auto self = sharedAs<LoginViewController>();
    user->signUpInBackground([self](bool succeeded, std::optional<backend::Error> error) {
        self->signUpDidFinish(succeeded, error);
    });
}

void LoginViewController::signUpDidFinish(bool succeeded, const std::optional<backend::Error>& error) {
    // Only a sign-up the backend reports as done, with no error, is one.
    if (succeeded && !error) {
        // The device's class list is left untouched here, and the fresh tab bar keeps whatever tab
        // it selects itself.
        showNewTabBar(false);
        return;
    }
    // Once a tab bar has replaced this screen, a late failure is dropped instead of being
    // presented from a detached view.
    if (!isOnScreen())
        return;
    // The sign-up fields are still shown, so the next register tap submits again rather than
    // revealing them a second time.
    registerMode = m_signUpFormShown;
    presentFailureAlert(registeringFailedTitle, error);
}

void LoginViewController::uiSignInAction(const ui::Sender&) {
    auto self = sharedAs<LoginViewController>();
    // The completion holds a strong reference, so the screen outlives the request even after it
    // leaves the window.
    backend::User::logInWithUsernameInBackground(
        textOf(usernameTextField()), textOf(passwordTextField()),
        [self](std::shared_ptr<backend::User> user, std::optional<backend::Error> error) {
            self->logInDidFinish(user, error);
        });
}

void LoginViewController::logInDidFinish(const std::shared_ptr<backend::User>& user,
                                         const std::optional<backend::Error>& error) {
    // A missing user counts as failure even when no error came; the alert then shows only its
    // title.
    if (!user) {
        if (isOnScreen())
            presentFailureAlert(loggingInFailedTitle, error);
        return;
    }
    // The device's class list is replaced before the new tab bar is built.
    replaceLocalClassListWithClassesOf(*user);
    showNewTabBar(true);
}

void LoginViewController::replaceLocalClassListWithClassesOf(const backend::User& user) {
    LocalClassList classes;
    // A stored value that is absent or isn't a list clears the device's list, so no classes from
    // an earlier account remain.
    auto stored = user.objectForKey(UserKeys::currentClasses);
    if (stored && stored->isList())
        classes.write(UserRecord::textList(user, UserKeys::currentClasses));
    else
        classes.remove();
    // A failed write is only logged; the sign-in goes on.
    if (!classes.synchronize())
        foundation::Log::write("The class list could not be written to the device; it is kept in memory.");
}

void LoginViewController::showNewTabBar(bool selectHome) {
    auto delegate = appDelegate();
    if (!delegate)
        return;
    // Replaces whichever tab bar the delegate held, including the one built at launch.
    delegate->setTabBarController(tvTabBarController::create());
    auto tabBar = delegate->tabBarController();
    tabBar->messagesController()->loadData();
    // Only a log-in selects the first tab; after a sign-up the fresh tab bar's own selection
    // stands.
    if (selectHome)
        tabBar->setSelectedIndex(0);
    if (auto window = delegate->window())
        window->setRootViewController(tabBar);
}

void LoginViewController::presentFailureAlert(const std::string& title,
                                              const std::optional<backend::Error>& error) {
    // Without an error the message is empty, leaving only the title.
    auto alert = ui::AlertController::create(title, error ? error->localizedDescription() : std::string(),
                                             ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::create("OK", ui::AlertActionStyle::Default));
    alert->view()->setTintColor(graphics::Color::accent());
    presentViewControllerAnimatedCompletion(alert, true, nullptr);
}

void LoginViewController::setSignUpFieldsHidden(bool hidden) {
    for (const auto& field : {firstNameTextField(), lastNameTextField(), emailField()}) {
        if (field)
            field->setHidden(hidden);
    }
}

void LoginViewController::setSignUpFieldsAlpha(double alpha) {
    for (const auto& field : {firstNameTextField(), lastNameTextField(), emailField()}) {
        if (field)
            field->setAlpha(alpha);
    }
}

bool LoginViewController::isOnScreen() {
    // A replaced root's view leaves the window at once.
    return isViewLoaded() && view()->window();
}

bool LoginViewController::textFieldShouldReturn(const std::shared_ptr<ui::TextField>& textField) {
    // Each field hands over to the one below it; the password, last, closes the keyboard.
    const std::vector<std::shared_ptr<ui::TextField>> chain{
        firstNameTextField(), lastNameTextField(), emailField(), usernameTextField(), passwordTextField()};
    // Stops one short of the end, so the password field falls through to closing the keyboard.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        if (chain[i] && chain[i] == textField) {
            if (chain[i + 1])
                chain[i + 1]->becomeFirstResponder();
            return false;
        }
    }
    // Reached for the password field, or for a field that isn't in the chain.
    if (textField)
        textField->resignFirstResponder();
    return false;
}
