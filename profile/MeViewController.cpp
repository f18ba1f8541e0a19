#include "profile/MeViewController.h"

std::shared_ptr<MeViewController> MeViewController::create() {
    std::shared_ptr<MeViewController> controller(new MeViewController());
    controller->setTitle("My Profile");
    return controller;
}
