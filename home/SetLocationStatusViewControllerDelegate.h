#pragma once

#include <memory>
#include <string>

class SetLocationStatusViewController;

// Told by the stand-alone activate screen when the student activates its class with a place and a
// status. The screen does not dismiss itself: its presenter does.
class SetLocationStatusViewControllerDelegate {
public:
    virtual ~SetLocationStatusViewControllerDelegate() = default;
    virtual void setLocationStatusViewControllerDidActivateClassWithLocationAndStatus(
        const std::shared_ptr<SetLocationStatusViewController>& controller, const std::string& classTitle,
        const std::string& location, const std::string& status) = 0;
};
