/*
 * Implements the controller that owns a root view and manages child controllers, modal
 * presentation and appearance callbacks. The view loads lazily on first access, from an interface
 * file named after the controller or else as a screen-sized plain view, and viewDidLoad follows.
 * Presentation links a host and the presented controller through m_presented and a weak
 * m_presenting, registers it with the window, sends will-callbacks at once and did-callbacks from
 * a finish step that runs immediately or when the animation completes. Dismissal reverses this
 * after tearing down any presentation stacked above. Several lookups climb the parent chain, so a
 * child answers for its container.
 */
#include "ui/ViewController.h"

#include "foundation/Log.h"
#include "ui/Animator.h"
#include "ui/InterfaceLoader.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"
#include "ui/Window.h"

#include <algorithm>

namespace ui {

std::shared_ptr<ViewController> ViewController::create() {
    return std::shared_ptr<ViewController>(new ViewController());
}

std::shared_ptr<ViewController> ViewController::createWithNibName(const std::string& nibName) {
    auto controller = create();
    // An empty name falls back to the class name in nibName.
    controller->m_nibName = nibName;
    return controller;
}

ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view() {
    // Each access loads the view first; only a re-entrant call during loading can see it still
    // null.
    loadViewIfNeeded();
    return m_view;
}

void ViewController::setView(const std::shared_ptr<View>& view) {
    if (m_view == view)
        return;
    // The old view stops naming this controller before the new one is linked.
    if (m_view)
        m_view->setViewController(nullptr);
    m_view = view;
    if (m_view)
        m_view->setViewController(std::static_pointer_cast<ViewController>(shared_from_this()));
}

void ViewController::loadViewIfNeeded() {
    // m_loadingView guards re-entry: view() called inside loadView returns the current, possibly
    // null view instead of loading again.
    if (m_view || m_loadingView)
        return;
    auto self = shared_from_this();
    m_loadingView = true;
    // On an exception the flag is reset before rethrowing, so a later access can try loading
    // again.
    try {
        loadView();
    } catch (...) {
        m_loadingView = false;
        throw;
    }
    m_loadingView = false;
    // A loadView that sets no view still ends with a plain screen-sized view before viewDidLoad.
    if (!m_view)
        setView(View::create(Screen::main().bounds()));
    viewDidLoad();
}

std::string ViewController::nibName() const {
    return m_nibName.empty() ? className() : m_nibName;
}

void ViewController::loadView() {
    auto name = nibName();
    if (!InterfaceLoader::exists(name)) {
        setView(View::create(Screen::main().bounds()));
        return;
    }
    auto objects = InterfaceLoader::loadNamed(name, std::static_pointer_cast<Responder>(shared_from_this()));
    // A view set during loading is kept; otherwise the first loaded object that is a View becomes
    // the root.
    if (m_view)
        return;
    for (const auto& object : objects) {
        if (auto view = std::dynamic_pointer_cast<View>(object)) {
            setView(view);
            return;
        }
    }
}

void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::viewWillDisappear(bool) {}
void ViewController::viewDidDisappear(bool) {}

void ViewController::setTitle(const std::string& title) {
    m_title = title;
    // navigationItem() creates the item on demand, so setting a title also creates it.
    navigationItem()->setTitle(title);
}

std::shared_ptr<NavigationItem> ViewController::navigationItem() {
    // Created on first use with the title of that moment; setTitle updates it later, but it does
    // not update an existing tab bar item.
    if (!m_navigationItem)
        m_navigationItem = NavigationItem::create(m_title);
    return m_navigationItem;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
    if (!m_tabBarItem)
        m_tabBarItem = TabBarItem::create(m_title);
    return m_tabBarItem;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    // Null and self are ignored; a child of another parent is removed from there first; adding
    // again to the same parent keeps one entry.
    if (!child || child.get() == this)
        return;
    if (auto parent = child->parentViewController(); parent && parent.get() != this)
        child->removeFromParentViewController();
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        m_children.push_back(child);
    child->m_parent = std::static_pointer_cast<ViewController>(shared_from_this());
}

void ViewController::removeFromParentViewController() {
    auto parent = parentViewController();
    if (!parent)
        return;
    // self keeps the controller alive while it is erased from the parent's list.
    auto self = std::static_pointer_cast<ViewController>(shared_from_this());
    auto& siblings = parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    m_parent.reset();
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // Searches only ancestors, never this controller itself; tabBarController works the same way.
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(parent))
            return navigation;
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(parent))
            return tabs;
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::rootOfPresentation() const {
    auto current = std::const_pointer_cast<ViewController>(
        std::static_pointer_cast<const ViewController>(shared_from_this()));
    while (auto parent = current->parentViewController())
        current = parent;
    return current;
}

std::shared_ptr<ViewController> ViewController::presentationHost(ModalPresentationStyle style) const {
    // For the two context styles the nearest controller from this one upward with
    // m_definesPresentationContext hosts; otherwise, or when none has it, the top of the parent
    // chain does.
    if (style == ModalPresentationStyle::CurrentContext ||
        style == ModalPresentationStyle::OverCurrentContext) {
        auto current = std::const_pointer_cast<ViewController>(
            std::static_pointer_cast<const ViewController>(shared_from_this()));
        for (; current; current = current->parentViewController()) {
            if (current->m_definesPresentationContext)
                return current;
        }
    }
    return rootOfPresentation();
}

std::shared_ptr<Window> ViewController::hostWindow() const {
    if (!m_view)
        return nullptr;
    return m_view->window();
}

bool ViewController::presentationCoversPresenter() const {
    // Only these two styles hide the presenter, so only they send the host disappear and reappear
    // callbacks.
    return m_presentationStyle == ModalPresentationStyle::FullScreen ||
           m_presentationStyle == ModalPresentationStyle::CurrentContext;
}

graphics::Rect ViewController::presentationFrame() const {
    auto presenter = m_presenting.lock();
    auto window = presenter ? presenter->hostWindow() : nullptr;
    graphics::Rect full = window ? window->bounds() : Screen::main().bounds();
    bool overContext = m_presentationStyle == ModalPresentationStyle::CurrentContext ||
                       m_presentationStyle == ModalPresentationStyle::OverCurrentContext;
    // Context styles get the presenter's view in window coordinates, but only when it is loaded
    // and the presenter has a parent; otherwise the window bounds, or the screen's without a
    // window.
    if (overContext && presenter && presenter->isViewLoaded() && presenter->parentViewController()) {
        auto view = presenter->m_view;
        return view->convertRectToView(view->bounds(), nullptr);
    }
    return full;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    // Checks this controller and then its ancestors, so a child reports what its container
    // presents; presentingViewController below searches the same way.
    for (auto current = std::const_pointer_cast<ViewController>(
             std::static_pointer_cast<const ViewController>(shared_from_this()));
         current; current = current->parentViewController()) {
        if (current->m_presented)
            return current->m_presented;
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    for (auto current = std::const_pointer_cast<ViewController>(
             std::static_pointer_cast<const ViewController>(shared_from_this()));
         current; current = current->parentViewController()) {
        if (auto presenter = current->m_presenting.lock())
            return presenter;
    }
    return nullptr;
}

void ViewController::presentViewControllerAnimatedCompletion(
    const std::shared_ptr<ViewController>& controller, bool animated, std::function<void()> completion) {
    if (!controller)
        return;
    auto window = hostWindow();
    // A controller whose view is in no window cannot present; the attempt is logged and ignored.
    if (!window) {
        foundation::Log::format("Attempt to present %@ on %@ whose view is not in the window hierarchy",
                                controller->className(), className());
        return;
    }
    auto host = presentationHost(controller->m_presentationStyle);
    // A host presents one controller at a time.
    if (host->m_presented) {
        foundation::Log::format("Attempt to present %@ on %@ which is already presenting %@",
                                controller->className(), className(), host->m_presented->className());
        return;
    }
    // A controller already presented elsewhere or embedded as a child is refused.
    if (controller->m_presenting.lock() || controller->parentViewController()) {
        foundation::Log::format("Attempt to present %@ on %@: it is already shown elsewhere",
                                controller->className(), className());
        return;
    }
    // Links are set before the window hears of it or any callback runs, so both lookup methods
    // already answer during viewWillAppear.
    host->m_presented = controller;
    controller->m_presenting = host;
    controller->m_beingPresented = true;
    bool covers = controller->presentationCoversPresenter();

    window->presentationAdded(controller);
    auto view = controller->view();
    // The current frame is the end point; a covering slide starts it lower by the window height,
    // so final y 0 in an 800-high window starts at y 800.
    auto finalFrame = view->frame();
    view->layoutIfNeeded();
    if (covers)
        host->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    // Clears the presenting flag and sends the did-callbacks; it runs at once when not animated,
    // otherwise as the animation's completion.
    auto finish = [host, controller, covers, completion = std::move(completion)](bool) {
        controller->m_beingPresented = false;
        if (covers)
            host->endAppearanceTransition();
        controller->endAppearanceTransition();
        if (completion)
            completion();
    };
    if (!animated) {
        finish(true);
        return;
    }
    if (covers) {
        // Slides up from the bottom of the screen.
        performWithoutAnimationOf(view, finalFrame.offsetBy(0, window->bounds().height()), 1);
        Animator::animate(
            controller->presentationDuration(), 0, AnimationOptions::None,
            [&] { view->setFrame(finalFrame); }, finish);
    } else {
        // Non-covering styles keep the frame and fade from alpha 0 to 1.
        performWithoutAnimationOf(view, finalFrame, 0);
        Animator::animate(
            controller->presentationDuration(), 0, AnimationOptions::None, [&] { view->setAlpha(1); },
            finish);
    }
}

void ViewController::performWithoutAnimationOf(const std::shared_ptr<View>& view, const graphics::Rect& frame,
                                               double alpha) {
    // Starting values are set inside withoutAnimation so they are not part of the animation that
    // follows.
    Animator::withoutAnimation([&] {
        view->setFrame(frame);
        view->setAlpha(alpha);
    });
}

void ViewController::dismissViewControllerAnimatedCompletion(bool animated,
                                                             std::function<void()> completion) {
    auto presented = presentedViewController();
    // Called on a presented controller or one of its children, the nearest ancestor that is itself
    // presented is dismissed instead.
    if (!presented) {
        for (auto current = std::static_pointer_cast<ViewController>(shared_from_this()); current;
             current = current->parentViewController()) {
            if (current->m_presenting.lock()) {
                presented = current;
                break;
            }
        }
    }
    if (!presented)
        return;
    dismissPresented(presented, animated, std::move(completion));
}

void ViewController::dismissPresented(const std::shared_ptr<ViewController>& presented, bool animated,
                                      std::function<void()> completion) {
    auto host = presented->m_presenting.lock();
    // A controller no longer presented, or already being dismissed, is ignored, so a second
    // dismiss during the animation does nothing.
    if (!host || presented->m_beingDismissed)
        return;
    // Whatever the screen itself presents goes first, at once.
    if (auto above = presented->presentedViewController())
        above->tearDownPresentation();
    presented->m_beingDismissed = true;
    bool covers = presented->presentationCoversPresenter();
    // Mirrors presentation: the presented controller disappears, and the host reappears only for
    // covering styles.
    presented->beginAppearanceTransition(false, animated);
    if (covers)
        host->beginAppearanceTransition(true, animated);

    // Unlinking waits for the finish step, so during the animation both sides still report each
    // other.
    auto finish = [host, presented, covers, completion = std::move(completion)](bool) {
        auto window = presented->hostWindow();
        if (window)
            window->presentationRemoved(presented);
        if (host->m_presented == presented)
            host->m_presented.reset();
        presented->m_presenting.reset();
        presented->m_beingDismissed = false;
        presented->endAppearanceTransition();
        if (covers)
            host->endAppearanceTransition();
        if (completion)
            completion();
    };
    auto window = presented->hostWindow();
    // Without a window there is nothing to animate, so the finish step runs at once.
    if (!animated || !window) {
        finish(true);
        return;
    }
    auto view = presented->view();
    if (covers) {
        // Slides down by the window height; non-covering styles fade to alpha 0 instead.
        auto frame = view->frame().offsetBy(0, window->bounds().height());
        Animator::animate(
            presented->presentationDuration(), 0, AnimationOptions::None, [&] { view->setFrame(frame); },
            finish);
    } else {
        Animator::animate(
            presented->presentationDuration(), 0, AnimationOptions::None, [&] { view->setAlpha(0); }, finish);
    }
}

void ViewController::tearDownPresentation() {
    // Unlinks this presentation and any above it, innermost first, with no appearance callbacks;
    // the state is simply set to Disappeared.
    auto self = std::static_pointer_cast<ViewController>(shared_from_this());
    if (m_presented)
        m_presented->tearDownPresentation();
    auto host = m_presenting.lock();
    if (auto window = hostWindow())
        window->presentationRemoved(self);
    if (host && host->m_presented == self)
        host->m_presented.reset();
    m_presenting.reset();
    m_beingPresented = false;
    m_beingDismissed = false;
    m_appearance = Appearance::Disappeared;
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() const {
    return {};
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    auto self = shared_from_this();
    m_transitionAnimated = animated;
    if (appearing) {
        // A repeat in the same direction is ignored, so viewWillAppear runs once per transition.
        if (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)
            return;
        // The view is loaded before viewWillAppear.
        loadViewIfNeeded();
        m_appearance = Appearance::Appearing;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappearing || m_appearance == Appearance::Disappeared)
            return;
        m_appearance = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    for (const auto& child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    auto self = shared_from_this();
    // Completes only an open transition, passing the animated flag saved at its start; with none
    // open nothing happens, children included.
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        return;
    }
    for (const auto& child : childrenForAppearance())
        child->endAppearanceTransition();
}

void ViewController::applyScrollViewInsets() {
    if (!m_view)
        return;
    std::shared_ptr<ScrollView> scrollView = std::dynamic_pointer_cast<ScrollView>(m_view);
    // The scroll view is the root view itself, else its first subview; deeper ones are not looked
    // for.
    if (!scrollView && !m_view->subviews().empty())
        scrollView = std::dynamic_pointer_cast<ScrollView>(m_view->subviews().front());
    if (!scrollView)
        return;
    graphics::EdgeInsets inset;
    // Adjustment off or no window leaves zero insets, which still replace earlier ones.
    if (m_adjustsScrollViewInsets && m_view->window()) {
        auto frame = m_view->convertRectToView(m_view->bounds(), nullptr);
        auto navigation = navigationController();
        if (navigation && !navigation->isNavigationBarHidden())
            inset.top = std::max(0.0, Screen::StatusBarHeight + NavigationBar::Height - frame.minY());
        if (auto tabs = tabBarController()) {
            double barTop = m_view->window()->bounds().height() - TabBar::Height;
            // How far the view runs past the tab bar's top; a view ending at the window's bottom
            // gets TabBar::Height.
            inset.bottom = std::max(0.0, frame.maxY() - barTop);
        }
    }
    scrollView->setSystemInset(inset);
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    if (m_view) {
        // Events go to the root view's superview when it has one, else to the parent controller.
        if (auto superview = m_view->superview())
            return superview;
    }
    return parentViewController();
}

bool ViewController::bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) {
    // Only the "view" outlet is handled here; a non-View object throws invalid_argument, and other
    // names go to Responder.
    if (name != "view")
        return Responder::bindOutlet(name, object);
    auto view = std::dynamic_pointer_cast<View>(object);
    if (!view)
        throw std::invalid_argument("outlet 'view' takes a View");
    setView(view);
    return true;
}

} // namespace ui
