#pragma once

#include <memory>

class MeViewController;

// Told when the profile screen's add button is pressed; the Me shell presents the add-a-class screen.
class MeViewControllerDelegate {
public:
    virtual ~MeViewControllerDelegate() = default;
    virtual void
    meViewControllerDidSelectAddClassButton(const std::shared_ptr<MeViewController>& controller) = 0;
};
