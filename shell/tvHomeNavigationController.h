#pragma once

#include "home/SelectClassesViewControllerDelegate.h"
#include "ui/NavigationController.h"

#include <memory>
#include <string>

// The Home tab's navigation shell, around the home screen.
class tvHomeNavigationController : public ui::NavigationController,
                                   public SelectClassesViewControllerDelegate {
public:
    static std::shared_ptr<tvHomeNavigationController> create();

    // Nothing sends it; it only logs the class.
    void
    selectClassesViewControllerDidSelectClass(const std::shared_ptr<SelectClassesViewController>& controller,
                                              const std::string& classTitle) override;

protected:
    tvHomeNavigationController() = default;
};
