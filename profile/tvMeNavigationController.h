#pragma once

#include "profile/AddClassesViewControllerDelegate.h"
#include "profile/MeViewControllerDelegate.h"
#include "shell/tvModalNavigationControllerDelegate.h"
#include "ui/NavigationController.h"

#include <memory>
#include <string>

// The Me tab's navigation shell around the profile screen. The profile screen's add button brings the
// add-a-class screen, presented full screen in a modal shell; a picked class joins the device's class
// list (kept sorted, ignoring case) and the current user's "currentClasses", the user is saved, and the
// screen closes. The close button closes it and writes nothing.
class tvMeNavigationController : public ui::NavigationController,
                                 public MeViewControllerDelegate,
                                 public AddClassesViewControllerDelegate,
                                 public tvModalNavigationControllerDelegate {
public:
    static std::shared_ptr<tvMeNavigationController> create();

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    void
    meViewControllerDidSelectAddClassButton(const std::shared_ptr<MeViewController>& controller) override;
    void AddClassesViewControllerDidAddClass(const std::shared_ptr<AddClassesViewController>& controller,
                                             const std::string& className) override;
    void didDismissTvModalNavigationController(
        const std::shared_ptr<tvModalNavigationController>& controller) override;

protected:
    tvMeNavigationController() = default;
};
