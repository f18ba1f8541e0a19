#pragma once

#include <memory>
#include <string>

class AddClassesViewController;

// Told of the class the student picked on the add-a-class screen: exactly the title of the tapped row.
// The delegate stores it and closes the screen.
class AddClassesViewControllerDelegate {
public:
    virtual ~AddClassesViewControllerDelegate() = default;
    virtual void
    AddClassesViewControllerDidAddClass(const std::shared_ptr<AddClassesViewController>& controller,
                                        const std::string& className) = 0;
};
