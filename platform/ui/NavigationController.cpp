/*
 * Keeps the screen stack as its child view controllers, the last one on top, and mirrors it into
 * its navigation bar's items. Setting the stack, pushing and popping first update the children and
 * the bar, then either run showTop, when this controller's view is in a window and visible, or
 * swap the views directly with no appearance calls. showTop places the arriving view, begins
 * appearance transitions and may animate a slide; finishTransition then removes the leaving view,
 * clears its parent link if it left the stack, ends the transitions and tells the delegate.
 */
#include "ui/NavigationController.h"

#include "ui/Animator.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"

#include <algorithm>

namespace ui {

// The bar is made after construction because linking it back needs shared_from_this, which is not
// usable inside the constructor.
std::shared_ptr<NavigationController> NavigationController::create() {
    auto controller = std::shared_ptr<NavigationController>(new NavigationController());
    controller->initNavigationBar();
    return controller;
}

// A null root leaves the stack empty.
std::shared_ptr<NavigationController>
NavigationController::createWithRootViewController(const std::shared_ptr<ViewController>& root) {
    auto controller = create();
    if (root)
        controller->setViewControllers({root});
    return controller;
}

// The bar sits just below the status bar at screen width, and holds a weak link back so back taps
// reach this controller.
void NavigationController::initNavigationBar() {
    auto screen = Screen::main().bounds();
    m_navigationBar =
        NavigationBar::create({0, Screen::StatusBarHeight, screen.width(), NavigationBar::Height});
    m_navigationBar->m_controller = std::static_pointer_cast<NavigationController>(shared_from_this());
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    // Made on first use, so that subclasses built with their own constructor have one too.
    if (!m_navigationBar)
        initNavigationBar();
    return m_navigationBar;
}

// The top screen's view is added before the bar so the bar stays above it.
void NavigationController::loadView() {
    auto view = View::create(Screen::main().bounds());
    view->setBackgroundColor(graphics::Color::whiteColor());
    setView(view);
    if (auto top = topViewController())
        view->addSubview(top->view());
    view->addSubview(navigationBar());
    navigationBar()->setHidden(isNavigationBarHidden());
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    const auto& children = childViewControllers();
    return children.empty() ? nullptr : children.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController())
        return presented;
    return topViewController();
}

// Only the top screen receives forwarded appearance calls.
std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
    if (auto top = topViewController())
        return {top};
    return {};
}

// The case in which transitions run with appearance calls; otherwise views are swapped silently.
bool NavigationController::isShowing() const {
    return isViewLoaded() && m_view->window() && isVisible();
}

// Children that are not kept lose their parent link at once, except the leaving top screen, which
// keeps it until its transition ends. The children are then re-added in the new order and their
// items given to the bar. For example, from A,B to A,C: B leaves, and if showing, its parent is
// cleared only in finishTransition.
void NavigationController::setViewControllers(
    const std::vector<std::shared_ptr<ViewController>>& controllers) {
    auto leaving = topViewController();
    auto kept = [&](const std::shared_ptr<ViewController>& controller) {
        return std::find(controllers.begin(), controllers.end(), controller) != controllers.end();
    };
    for (const auto& child : childViewControllers()) {
        if (!kept(child) && child != leaving)
            child->m_parent.reset();
    }
    m_children.clear();
    std::vector<std::shared_ptr<NavigationItem>> items;
    for (const auto& child : controllers) {
        addChildViewController(child);
        items.push_back(child->navigationItem());
    }
    navigationBar()->setItems(items);
    updateNavigationBarHidden();
    auto arriving = topViewController();
    // Same top screen: no view moves and no appearance calls.
    if (arriving == leaving)
        return;
    bool leavingRemoved = leaving && !kept(leaving);
    if (isShowing()) {
        showTop(leaving, arriving, false, leavingRemoved);
        return;
    }
    // Not showing: the leaving view is removed and the arriving one inserted at index 0, beneath
    // the bar.
    if (leavingRemoved)
        leaving->m_parent.reset();
    if (leaving && leaving->isViewLoaded())
        leaving->view()->removeFromSuperview();
    if (isViewLoaded() && arriving) {
        m_view->insertSubviewAtIndex(arriving->view(), 0);
        m_view->setNeedsLayout();
    }
}

// Null, or a screen already in this stack, is ignored.
void NavigationController::pushViewControllerAnimated(const std::shared_ptr<ViewController>& controller,
                                                      bool animated) {
    if (!controller || controller->parentViewController().get() == this)
        return;
    auto leaving = topViewController();
    addChildViewController(controller);
    bool showing = isShowing();
    // The new screen's view loads while the item beneath is still on top.
    if (showing)
        controller->loadViewIfNeeded();
    navigationBar()->pushNavigationItem(controller->navigationItem());
    updateNavigationBarHidden();
    if (showing) {
        showTop(leaving, controller, animated, false);
    } else if (isViewLoaded()) {
        if (leaving && leaving->isViewLoaded())
            leaving->view()->removeFromSuperview();
        m_view->insertSubviewAtIndex(controller->view(), 0);
        m_view->setNeedsLayout();
    }
}

// The root is never popped: with fewer than two screens this returns null.
std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    if (childViewControllers().size() < 2)
        return nullptr;
    auto leaving = topViewController();
    // The popped screen leaves viewControllers (and its item the bar) before its viewWillDisappear; it
    // keeps its navigation controller until the transition ends.
    m_children.pop_back();
    navigationBar()->popNavigationItem();
    // The bar's hidden state is recomputed for the revealed screen.
    updateNavigationBarHidden();
    auto arriving = topViewController();
    if (isShowing()) {
        showTop(leaving, arriving, animated, true);
    } else {
        // Not showing, so no transition will clear the parent link later.
        leaving->m_parent.reset();
        if (leaving->isViewLoaded())
            leaving->view()->removeFromSuperview();
        if (isViewLoaded()) {
            m_view->insertSubviewAtIndex(arriving->view(), 0);
            m_view->setNeedsLayout();
        }
    }
    return leaving;
}

// Returns every screen above the root in stack order, top last. All but the top lose their parent
// link now; the top keeps it until its transition ends.
std::vector<std::shared_ptr<ViewController>>
NavigationController::popToRootViewControllerAnimated(bool animated) {
    std::vector<std::shared_ptr<ViewController>> popped;
    if (childViewControllers().size() < 2)
        return popped;
    auto leaving = topViewController();
    auto root = childViewControllers().front();
    popped.assign(childViewControllers().begin() + 1, childViewControllers().end());
    for (const auto& controller : popped) {
        if (controller != leaving)
            controller->m_parent.reset();
    }
    // Keeps only the root.
    m_children.resize(1);
    navigationBar()->setItems({root->navigationItem()});
    updateNavigationBarHidden();
    if (isShowing()) {
        showTop(leaving, root, animated, true);
    } else {
        leaving->m_parent.reset();
        if (leaving->isViewLoaded())
            leaving->view()->removeFromSuperview();
        if (isViewLoaded()) {
            m_view->insertSubviewAtIndex(root->view(), 0);
            m_view->setNeedsLayout();
        }
    }
    return popped;
}

// When the leaving view stays (a push) the arriving view goes just beneath the topmost subview,
// normally the bar, so it covers the leaving view; on a pop it goes to the bottom, under the
// leaving view. Animated, a push starts one width to the right and a pop a third to the left: at
// width 320, x = 320 or about -106.7.
void NavigationController::showTop(const std::shared_ptr<ViewController>& leaving,
                                   const std::shared_ptr<ViewController>& arriving, bool animated,
                                   bool removeLeaving) {
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    if (auto delegate = this->delegate(); delegate && arriving)
        delegate->navigationControllerWillShowViewControllerAnimated(self, arriving, animated);
    auto content = arriving ? contentFrameFor(*arriving) : graphics::Rect{};
    double width = m_view->bounds().width();
    if (arriving) {
        auto view = arriving->view();
        m_view->insertSubviewAtIndex(
            view, leaving && leaving->isViewLoaded() && !removeLeaving ? m_view->subviews().size() - 1 : 0);
        // The start frame is set outside any animation so the slide begins from it.
        Animator::withoutAnimation([&] {
            view->setFrame(animated ? content.offsetBy(removeLeaving ? -width / 3 : width, 0) : content);
        });
        // The arriving view is laid out before the transition so it appears complete.
        view->layoutIfNeeded();
    }
    // Keeps the bar above both screens during the transition.
    m_view->bringSubviewToFront(navigationBar());
    if (leaving)
        leaving->beginAppearanceTransition(false, animated);
    if (arriving)
        arriving->beginAppearanceTransition(true, animated);

    // The completion holds a strong reference to this controller, keeping it alive until the
    // animation ends; the finished flag is ignored.
    auto finish = [self, leaving, arriving, animated, removeLeaving](bool) {
        self->finishTransition(leaving, arriving, animated, removeLeaving);
    };
    if (!animated) {
        finish(true);
        return;
    }
    // The arriving view slides to its content frame while the leaving one moves a full width right
    // on a pop or a third left on a push.
    Animator::animate(
        PushDuration, 0, AnimationOptions::None,
        [&] {
            if (arriving)
                arriving->view()->setFrame(content);
            if (leaving && leaving->isViewLoaded()) {
                auto frame = leaving->view()->frame();
                leaving->view()->setFrame(frame.offsetBy(removeLeaving ? width : -width / 3, 0));
            }
        },
        finish);
}

void NavigationController::finishTransition(const std::shared_ptr<ViewController>& leaving,
                                            const std::shared_ptr<ViewController>& arriving, bool animated,
                                            bool removeLeaving) {
    // A leaving screen that is also the arriving one is skipped. Its view is removed only if it is
    // still in this controller's view.
    if (leaving && leaving != arriving) {
        if (leaving->isViewLoaded() && leaving->view()->superview().get() == m_view.get())
            leaving->view()->removeFromSuperview();
        // The parent link is cleared only if the screen is no longer in the stack by now.
        if (removeLeaving && std::find(m_children.begin(), m_children.end(), leaving) == m_children.end())
            leaving->m_parent.reset();
        leaving->endAppearanceTransition();
    }
    if (arriving)
        arriving->endAppearanceTransition();
    if (auto delegate = this->delegate(); delegate && arriving)
        delegate->navigationControllerDidShowViewControllerAnimated(
            std::static_pointer_cast<NavigationController>(shared_from_this()), arriving, animated);
}

// Always an animated pop; with one screen it does nothing.
void NavigationController::backButtonTapped() {
    popViewControllerAnimated(true);
}

bool NavigationController::isNavigationBarHidden() const {
    auto top = topViewController();
    // With an empty stack only the stack-wide flag counts.
    return top ? hidesNavigationBarOver(*top) : m_navigationBarHidden;
}

// Compared by address with the weakly held screen; once that screen is gone, nothing matches.
bool NavigationController::hidesNavigationBarOver(const ViewController& controller) const {
    return m_navigationBarHidden || &controller == m_navigationBarHiddenWhileOnTop.lock().get();
}

void NavigationController::setNavigationBarHidden(bool hidden) {
    m_navigationBarHidden = hidden;
    updateNavigationBarHidden();
}

void NavigationController::setNavigationBarHiddenWhileOnTop(
    const std::shared_ptr<ViewController>& controller) {
    m_navigationBarHiddenWhileOnTop = controller;
    updateNavigationBarHidden();
}

// The content frame depends on the bar's visibility, so the loaded view is laid out again.
void NavigationController::updateNavigationBarHidden() {
    navigationBar()->setHidden(isNavigationBarHidden());
    if (isViewLoaded())
        m_view->setNeedsLayout();
}

// The top edge drops below the status bar and the bar, to StatusBarHeight + 44, unless the bar is
// hidden over this screen or the screen extends under a translucent bar. Inside a tab bar
// controller the bottom loses TabBar::Height unless the screen extends under a translucent tab
// bar; the height never goes below 0.
graphics::Rect NavigationController::contentFrameFor(const ViewController& controller) {
    auto bounds = isViewLoaded() ? m_view->bounds() : Screen::main().bounds();
    double top = 0;
    double bottom = bounds.height();
    if (!hidesNavigationBarOver(controller) &&
        !(navigationBar()->isTranslucent() && includes(controller.edgesForExtendedLayout(), RectEdge::Top)))
        top = Screen::StatusBarHeight + NavigationBar::Height;
    if (auto tabs = tabBarController()) {
        if (!(tabs->tabBar()->isTranslucent() &&
              includes(controller.edgesForExtendedLayout(), RectEdge::Bottom)))
            bottom -= TabBar::Height;
    }
    return {0, top, bounds.width(), std::max(0.0, bottom - top)};
}

// The bar's frame is reset on every pass; the top screen is sized only when its view is a direct
// subview of this controller's view.
void NavigationController::layoutChildViews() {
    if (!isViewLoaded())
        return;
    auto bounds = m_view->bounds();
    navigationBar()->setFrame({0, Screen::StatusBarHeight, bounds.width(), NavigationBar::Height});
    auto top = topViewController();
    if (!top || !top->isViewLoaded() || top->view()->superview().get() != m_view.get())
        return;
    top->view()->setFrame(contentFrameFor(*top));
    m_view->bringSubviewToFront(navigationBar());
}

} // namespace ui
