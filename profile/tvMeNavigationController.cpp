/*
 * Builds the Me tab's shell around the profile screen and serves as delegate for three screens.
 * The add button opens the add-a-class screen in a full-screen modal. A picked class is merged
 * into the local list and the current user before closing.
 */
#include "profile/tvMeNavigationController.h"

#include "backend/User.h"
#include "model/LocalClassList.h"
#include "model/UserKeys.h"
#include "profile/AddClassesViewController.h"
#include "profile/MeViewController.h"
#include "shell/ShellBarLook.h"
#include "shell/tvModalNavigationController.h"

std::shared_ptr<tvMeNavigationController> tvMeNavigationController::create() {
    // The constructor is protected, so make_shared cannot reach it; the shell needs a shared_ptr
    // before it can be passed on as delegate.
    std::shared_ptr<tvMeNavigationController> shell(new tvMeNavigationController());
    shell->setViewControllers({MeViewController::createWithDelegate(shell)});
    ShellBarLook::apply(*shell);
    return shell;
}

void tvMeNavigationController::viewDidLoad() {
    NavigationController::viewDidLoad();
}

void tvMeNavigationController::didReceiveMemoryWarning() {
    NavigationController::didReceiveMemoryWarning();
}

void tvMeNavigationController::meViewControllerDidSelectAddClassButton(
    const std::shared_ptr<MeViewController>&) {
    // The shell is delegate both of the add screen, for a picked class, and of the modal around
    // it, for its close button.
    auto self = sharedAs<tvMeNavigationController>();
    auto addClasses = AddClassesViewController::createWithDelegate(self);
    auto modal = tvModalNavigationController::createWithRootViewControllerWithDelegate(addClasses, self);
    modal->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    presentViewControllerAnimatedCompletion(modal, true, nullptr);
}

void tvMeNavigationController::AddClassesViewControllerDidAddClass(
    const std::shared_ptr<AddClassesViewController>&, const std::string& className) {
    LocalClassList classes;
    auto user = backend::User::currentUser();
    // Nothing new is written for a title listed already; the user is still saved and the screen closes.
    if (auto added = classes.add(className); added && user)
        user->setObjectForKey(*added, UserKeys::currentClasses);
    if (user)
        user->saveInBackground();
    // Runs whether or not the title was new or a user is logged in.
    classes.synchronize();
    dismissViewControllerAnimatedCompletion(true, nullptr);
}

void tvMeNavigationController::didDismissTvModalNavigationController(
    const std::shared_ptr<tvModalNavigationController>&) {
    dismissViewControllerAnimatedCompletion(true, nullptr);
}
