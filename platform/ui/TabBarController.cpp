/*
 * Owns the tab bar and keeps at most one child's view, the selected one, inserted beneath the bar
 * in its own view. Selection changes go through setSelectedIndex to showSelected, which swaps the
 * shown view and sends appearance calls while on screen. Taps from the bar arrive in tabTapped,
 * which asks the delegate first. Index and children can be set before the view loads; loadView and
 * showSelected act on them later.
 */
#include "ui/TabBarController.h"

#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

#include <algorithm>

namespace ui {

std::shared_ptr<TabBarController> TabBarController::create() {
    auto controller = std::shared_ptr<TabBarController>(new TabBarController());
    controller->initTabBar();
    return controller;
}

void TabBarController::initTabBar() {
    auto screen = Screen::main().bounds();
    m_tabBar = TabBar::create({0, screen.height() - TabBar::Height, screen.width(), TabBar::Height});
    // This needs the controller to be owned by a shared_ptr already. create ensures that, and
    // tabBar() defers the call to first use.
    m_tabBar->m_controller = std::static_pointer_cast<TabBarController>(shared_from_this());
}

std::shared_ptr<TabBar> TabBarController::tabBar() {
    // Made on first use, so that subclasses built with their own constructor have one too.
    if (!m_tabBar)
        initTabBar();
    return m_tabBar;
}

void TabBarController::loadView() {
    auto view = View::create(Screen::main().bounds());
    view->setBackgroundColor(graphics::Color::whiteColor());
    setView(view);
    view->addSubview(tabBar());
    if (auto selected = selectedViewController()) {
        m_shownView = selected->view();
        // Index 0 places the tab's view beneath the tab bar, which was added just before.
        view->insertSubviewAtIndex(m_shownView, 0);
    }
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    const auto& children = childViewControllers();
    return m_selectedIndex < children.size() ? children[m_selectedIndex] : nullptr;
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const {
    if (auto selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers) {
    // It is captured before the list changes, so showSelected can send the disappear calls to it.
    auto previous = selectedViewController();
    for (const auto& child : childViewControllers()) {
        // Children dropped from the new list lose their parent link; those kept are added again
        // below.
        if (std::find(controllers.begin(), controllers.end(), child) == controllers.end())
            child->m_parent.reset();
    }
    m_children.clear();
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (const auto& child : controllers) {
        addChildViewController(child);
        items.push_back(child->tabBarItem());
    }
    // A selection past the new end returns to the first tab.
    if (m_selectedIndex >= controllers.size())
        m_selectedIndex = 0;
    tabBar()->setItems(items);
    tabBar()->setSelectedIndex(m_selectedIndex);
    showSelected(previous);
}

void TabBarController::setSelectedIndex(std::size_t index) {
    // Out-of-range indexes are ignored here, while TabBar::setSelectedIndex stores any value.
    if (index >= childViewControllers().size())
        return;
    auto previous = selectedViewController();
    m_selectedIndex = index;
    tabBar()->setSelectedIndex(index);
    showSelected(previous);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
    const auto& children = childViewControllers();
    auto found = std::find(children.begin(), children.end(), controller);
    if (found != children.end())
        setSelectedIndex(static_cast<std::size_t>(found - children.begin()));
}

void TabBarController::showSelected(const std::shared_ptr<ViewController>& previous) {
    auto next = selectedViewController();
    // Until the view is loaded nothing is shown; loadView inserts the selected view then.
    if (!isViewLoaded())
        return;
    // The selected view is already showing, so there is no swap and no appearance call.
    if (next && m_shownView && next->isViewLoaded() && next->view() == m_shownView)
        return;
    // Appearance calls go out only while on screen; switching tabs off screen just swaps the
    // views.
    bool visible = isVisible() && m_view->window();
    if (visible && previous && previous != next)
        previous->beginAppearanceTransition(false, false);
    std::shared_ptr<View> oldView = m_shownView;
    m_shownView.reset();
    if (next) {
        m_shownView = next->view();
        m_shownView->setFrame(m_view->bounds());
        // The view goes in at the back and the bar is lifted, so the bar always covers the bottom
        // of the tab's view.
        m_view->insertSubviewAtIndex(m_shownView, 0);
        m_view->bringSubviewToFront(tabBar());
        m_shownView->layoutIfNeeded();
        if (visible)
            next->beginAppearanceTransition(true, false);
    }
    // The old view is removed only after the new one is inserted.
    if (oldView && oldView != m_shownView)
        oldView->removeFromSuperview();
    // The end calls run old first, then new, matching the order of the begin calls.
    if (visible && previous && previous != next)
        previous->endAppearanceTransition();
    if (visible && next)
        next->endAppearanceTransition();
}

void TabBarController::tabTapped(std::size_t index) {
    const auto& children = childViewControllers();
    if (index >= children.size())
        return;
    auto self = std::static_pointer_cast<TabBarController>(shared_from_this());
    auto controller = children[index];
    if (auto delegate = this->delegate();
        delegate && !delegate->tabBarControllerShouldSelectViewController(self, controller))
        return;
    // Tapping the selected tab pops a navigation tab to its root instead of reselecting. Other
    // tabs see no change, but the delegate still hears the selection.
    if (index == m_selectedIndex) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller))
            navigation->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(index);
    }
    if (auto delegate = this->delegate())
        delegate->tabBarControllerDidSelectViewController(self, controller);
}

void TabBarController::layoutChildViews() {
    if (!isViewLoaded())
        return;
    auto bounds = m_view->bounds();
    // The bar's frame is recomputed from the current bounds, so it stays pinned to the bottom at
    // Height tall, and the shown tab's view fills the full bounds beneath it.
    tabBar()->setFrame({0, bounds.height() - TabBar::Height, bounds.width(), TabBar::Height});
    if (m_shownView)
        m_shownView->setFrame(bounds);
    m_view->bringSubviewToFront(tabBar());
}

} // namespace ui
