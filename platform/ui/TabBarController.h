#pragma once

#include "ui/TabBarControllerDelegate.h"
#include "ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class TabBar;

// Tabs of screens with a tab bar at the bottom. The first tab is selected unless told otherwise; a new
// selection sends the disappear calls to the old tab's visible screen and the appear calls to the new
// one's. A tap on the selected navigation tab pops it to its root.
class TabBarController : public ViewController {
public:
    static std::shared_ptr<TabBarController> create();

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return childViewControllers();
    }
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers);
    std::size_t selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    std::shared_ptr<TabBar> tabBar();

    std::shared_ptr<TabBarControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<TabBarControllerDelegate>& delegate) { m_delegate = delegate; }

protected:
    TabBarController() = default;
    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    void layoutChildViews() override;

private:
    friend class TabBar;
    void tabTapped(std::size_t index);
    void showSelected(const std::shared_ptr<ViewController>& previous);
    void initTabBar();

    std::shared_ptr<TabBar> m_tabBar;
    std::size_t m_selectedIndex = 0;
    std::weak_ptr<TabBarControllerDelegate> m_delegate;
    std::shared_ptr<View> m_shownView;
};

} // namespace ui
