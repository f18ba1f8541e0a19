#include "profile/tvMeNavigationController.h"

#include "profile/MeViewController.h"
#include "shell/ShellBarLook.h"

std::shared_ptr<tvMeNavigationController> tvMeNavigationController::create() {
    std::shared_ptr<tvMeNavigationController> shell(new tvMeNavigationController());
    shell->setViewControllers({MeViewController::create()});
    ShellBarLook::apply(*shell);
    return shell;
}
