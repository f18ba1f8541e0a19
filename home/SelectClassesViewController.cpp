#include "home/SelectClassesViewController.h"

std::shared_ptr<SelectClassesViewController> SelectClassesViewController::createWithDelegate(
    const std::shared_ptr<SelectClassesViewControllerDelegate>& delegate) {
    std::shared_ptr<SelectClassesViewController> controller(new SelectClassesViewController());
    controller->setDelegate(delegate);
    controller->setTitle("Tavrin");
    return controller;
}
