#pragma once

#include <memory>
#include <string>

class SelectClassesViewController;

// The home screen's delegate. The screen keeps it but never sends it anything.
class SelectClassesViewControllerDelegate {
public:
    virtual ~SelectClassesViewControllerDelegate() = default;
    virtual void
    selectClassesViewControllerDidSelectClass(const std::shared_ptr<SelectClassesViewController>& controller,
                                              const std::string& classTitle) = 0;
};
