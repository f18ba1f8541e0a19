#pragma once

#include <memory>
#include <string>

class UpdateLocationStatusViewController;

// Told by the stand-alone update screen when the student changes the place and status of an active
// class, or deactivates it. The screen does not dismiss itself: its presenter does.
class UpdateLocationStatusViewControllerDelegate {
public:
    virtual ~UpdateLocationStatusViewControllerDelegate() = default;
    virtual void updateLocationStatusViewControllerDidUpdateClassWithLocationAndStatus(
        const std::shared_ptr<UpdateLocationStatusViewController>& controller, const std::string& classTitle,
        const std::string& location, const std::string& status) = 0;
    virtual void updateLocationStatusViewControllerDidDeactivateClass(
        const std::shared_ptr<UpdateLocationStatusViewController>& controller,
        const std::string& classTitle) = 0;
};
