/*
 * Lets an object follow a navigation controller's transitions: will-show comes before the arriving
 * view is placed, did-show after the appearance transitions end; both default to doing nothing.
 */
#pragma once

#include <memory>

namespace ui {

class NavigationController;
class ViewController;

// Every operation is optional.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void
    navigationControllerWillShowViewControllerAnimated(const std::shared_ptr<NavigationController>&,
                                                       const std::shared_ptr<ViewController>&, bool) {}
    virtual void
    navigationControllerDidShowViewControllerAnimated(const std::shared_ptr<NavigationController>&,
                                                      const std::shared_ptr<ViewController>&, bool) {}
};

} // namespace ui
