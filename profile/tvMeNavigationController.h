#pragma once

#include "ui/NavigationController.h"

#include <memory>

// The Me tab's navigation shell around the profile screen. For now its name, initialiser, root and bar
// look.
class tvMeNavigationController : public ui::NavigationController {
public:
    static std::shared_ptr<tvMeNavigationController> create();

protected:
    tvMeNavigationController() = default;
};
