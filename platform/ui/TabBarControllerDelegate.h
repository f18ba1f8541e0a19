#pragma once

#include <memory>

namespace ui {

class TabBarController;
class ViewController;

// Every operation is optional; by default every tab may be selected.
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool tabBarControllerShouldSelectViewController(const std::shared_ptr<TabBarController>&,
                                                            const std::shared_ptr<ViewController>&) {
        return true;
    }
    virtual void tabBarControllerDidSelectViewController(const std::shared_ptr<TabBarController>&,
                                                         const std::shared_ptr<ViewController>&) {}
};

} // namespace ui
