#pragma once

#include <memory>

class tvModalNavigationController;

// Told when the modal shell's close button is tapped; the delegate dismisses the shell.
class tvModalNavigationControllerDelegate {
public:
    virtual ~tvModalNavigationControllerDelegate() = default;
    virtual void
    didDismissTvModalNavigationController(const std::shared_ptr<tvModalNavigationController>& controller) = 0;
};
