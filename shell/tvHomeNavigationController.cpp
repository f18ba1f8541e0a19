/*
 * Builds the Home tab's navigation shell with the home screen as its only controller, makes the
 * shell that screen's delegate, and applies the shared bar look.
 */
#include "shell/tvHomeNavigationController.h"

#include "foundation/Log.h"
#include "home/SelectClassesViewController.h"
#include "shell/ShellBarLook.h"

std::shared_ptr<tvHomeNavigationController> tvHomeNavigationController::create() {
    std::shared_ptr<tvHomeNavigationController> shell(new tvHomeNavigationController());
    auto home = SelectClassesViewController::createWithDelegate(shell);
    shell->setViewControllers({home});
    ShellBarLook::apply(*shell);
    return shell;
}

void tvHomeNavigationController::selectClassesViewControllerDidSelectClass(
    const std::shared_ptr<SelectClassesViewController>&, const std::string& classTitle) {
    foundation::Log::format("%@", classTitle);
}
