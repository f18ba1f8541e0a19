/*
 * Runs the window: it installs and shows the root controller in a display pass posted to the main
 * run loop, keeps presented controllers in weak bottom-first order with the keyboard placed among
 * their views, and routes taps and swipes from the hit view up through its ancestors, recognisers
 * before views. setRootViewController and makeKeyAndVisible only schedule the pass. display
 * installs a changed root, lays out presented views and the tree, and only then ends the root's
 * appearance transition. presentationAdded and presentationRemoved keep m_presented in step with
 * the window's subviews.
 */
#include "ui/Window.h"

#include "foundation/RunLoop.h"
#include "ui/Application.h"
#include "ui/GestureRecognizer.h"
#include "ui/Keyboard.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewController.h"

#include <algorithm>

namespace ui {

// The keyboard becomes a subview at creation and is parked at its hidden frame, so it exists
// before any root or presentation is installed.
std::shared_ptr<Window> Window::create(const graphics::Rect& frame) {
    auto window = std::shared_ptr<Window>(new Window());
    window->setFrame(frame);
    window->m_keyboard = Keyboard::create();
    window->addSubview(window->m_keyboard);
    window->m_keyboard->setFrame(window->m_keyboard->hiddenFrame());
    return window;
}

Window::~Window() = default;

std::shared_ptr<Window> Window::window() const {
    return std::const_pointer_cast<Window>(std::static_pointer_cast<const Window>(shared_from_this()));
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
    if (controller == m_rootViewController)
        return;
    // The old root is read from m_installedRoot, so a root that was set but never displayed gets
    // no disappearance calls.
    auto old = m_installedRoot;
    m_rootViewController = controller;
    if (old) {
        // The old root's presentations go with it.
        auto presented = presentedViewControllers();
        // Presentations are torn down top first, and before the old root starts disappearing.
        for (auto it = presented.rbegin(); it != presented.rend(); ++it)
            (*it)->tearDownPresentation();
        old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        old->endAppearanceTransition();
        // Clearing the installed root lets the next display install the new one; with a null
        // controller, display installs nothing.
        m_installedRoot.reset();
    }
    scheduleDisplay();
}

void Window::makeKeyAndVisible() {
    m_key = true;
    m_visible = true;
    setHidden(false);
    if (auto application = Application::shared())
        application->registerWindow(std::static_pointer_cast<Window>(shared_from_this()), true);
    scheduleDisplay();
}

void Window::scheduleDisplay() {
    // Coalesces requests so at most one pass is pending, and schedules nothing while the window is
    // not visible, which makes makeKeyAndVisible's own call the one that starts the first pass.
    if (m_displayScheduled || !m_visible)
        return;
    m_displayScheduled = true;
    std::weak_ptr<Window> weak = std::static_pointer_cast<Window>(shared_from_this());
    // The weak capture lets the window be released before the turn runs; the flag check skips the
    // pass if displayIfNeeded already ran it.
    foundation::RunLoop::main().post([weak] {
        if (auto self = weak.lock(); self && self->m_displayScheduled)
            self->display();
    });
}

void Window::displayIfNeeded() {
    if (m_displayScheduled)
        display();
}

void Window::display() {
    // Cleared first so that a scheduleDisplay raised during installation or layout posts a fresh
    // pass instead of being swallowed.
    m_displayScheduled = false;
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    bool installed = false;
    // Installs only when the root differs from the installed one; for example, after replacing a
    // with b, m_installedRoot was reset to null, so b is installed here.
    if (m_rootViewController && m_installedRoot != m_rootViewController) {
        installRoot();
        installed = true;
    }
    layoutPresentedViews();
    layoutIfNeeded();
    // The root's transition ends after layout, so its viewDidAppear follows a laid-out view.
    if (installed && m_installedRoot)
        m_installedRoot->endAppearanceTransition();
}

void Window::installRoot() {
    m_installedRoot = m_rootViewController;
    auto view = m_installedRoot->view();
    view->setFrame(bounds());
    // Index 0 keeps the root beneath the keyboard and every presented view.
    insertSubviewAtIndex(view, 0);
    m_installedRoot->beginAppearanceTransition(true, false);
}

void Window::layoutPresentedViews() {
    for (const auto& weak : m_presented) {
        auto controller = weak.lock();
        if (!controller || !controller->isViewLoaded())
            continue;
        controller->view()->setFrame(controller->presentationFrame());
    }
}

void Window::presentationAdded(const std::shared_ptr<ViewController>& controller) {
    m_presented.push_back(controller);
    auto view = controller->view();
    view->setFrame(controller->presentationFrame());
    addSubview(view);
    placeKeyboard();
}

void Window::presentationRemoved(const std::shared_ptr<ViewController>& controller) {
    // Entries whose controller has already been released are dropped as well.
    m_presented.erase(std::remove_if(m_presented.begin(), m_presented.end(),
                                     [&](const auto& weak) {
                                         auto locked = weak.lock();
                                         return !locked || locked == controller;
                                     }),
                      m_presented.end());
    if (controller->isViewLoaded())
        controller->view()->removeFromSuperview();
}

void Window::placeKeyboard() {
    if (!m_keyboard)
        return;
    // The keyboard lies over every screen, but an alert or action sheet lies over the keyboard: it is
    // drawn above it and takes the taps that fall on it. Alerts keep their order among themselves.
    bringSubviewToFront(m_keyboard);
    // The flag latches: from the first above-keyboard screen on, each loaded screen is brought to
    // front in order. Presented [A, alert B, C] gives A, keyboard, B, C.
    bool aboveKeyboard = false;
    for (const auto& controller : presentedViewControllers()) {
        aboveKeyboard = aboveKeyboard || controller->presentsAboveKeyboard();
        if (aboveKeyboard && controller->isViewLoaded())
            bringSubviewToFront(controller->view());
    }
}

std::vector<std::shared_ptr<ViewController>> Window::presentedViewControllers() const {
    std::vector<std::shared_ptr<ViewController>> result;
    for (const auto& weak : m_presented) {
        if (auto controller = weak.lock())
            result.push_back(controller);
    }
    return result;
}

std::shared_ptr<ViewController> Window::topViewController() const {
    auto presented = presentedViewControllers();
    if (!presented.empty())
        return presented.back();
    return m_rootViewController;
}

bool Window::takeFirstResponder(const std::shared_ptr<Responder>& responder) {
    auto current = firstResponder();
    if (current && current != responder) {
        // True only while the current responder resigns, so it can tell a hand-over from a plain
        // resign through isHandingOver.
        m_handingOver = true;
        bool resigned = current->resignFirstResponder();
        m_handingOver = false;
        if (!resigned)
            return false;
    }
    m_firstResponder = responder;
    return true;
}

// Sets the responder without asking the current one to resign.
void Window::setFirstResponder(const std::shared_ptr<Responder>& responder) {
    m_firstResponder = responder;
}

void Window::sendTap(graphics::Point point) {
    // Runs any pending display first so hit testing sees the installed root and current layout.
    displayIfNeeded();
    auto hit = hitTest(point);
    if (!hit)
        return;
    // Gesture recognisers first: the deepest tap recogniser on the way up takes the tap, unless a text
    // input or an enabled control below it takes the tap itself.
    for (auto view = hit; view; view = view->superview()) {
        // A view that takes its own taps ends the recogniser search, and the tap goes to the view
        // pass.
        if (view->recognizesOwnTaps())
            break;
        auto recognizers = view->gestureRecognizers();
        auto found = std::find_if(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
            return recognizer->isEnabled() && std::dynamic_pointer_cast<TapGestureRecognizer>(recognizer);
        });
        if (found == recognizers.end())
            continue;
        auto recognizer = *found;
        recognizer->recognize(point);
        // Only the first enabled tap recogniser of the deepest view that has one fires; unless it
        // cancels touches, the views still get the tap.
        if (recognizer->cancelsTouchesInView())
            return;
        break;
    }
    for (auto view = hit; view; view = view->superview()) {
        // Each view receives the point in its own coordinates; the first that handles it stops the
        // walk.
        if (view->handleTap(view->convertPointFromView(point, nullptr)))
            return;
    }
}

void Window::sendSwipe(SwipeDirection direction, graphics::Point point) {
    displayIfNeeded();
    auto hit = hitTest(point);
    if (!hit)
        return;
    // Unlike taps, a recogniser matching the swipe's direction always consumes it, and no view is
    // skipped for handling its own input.
    for (auto view = hit; view; view = view->superview()) {
        auto recognizers = view->gestureRecognizers();
        auto found =
            std::find_if(recognizers.begin(), recognizers.end(), [direction](const auto& recognizer) {
                auto swipe = std::dynamic_pointer_cast<SwipeGestureRecognizer>(recognizer);
                return recognizer->isEnabled() && swipe && swipe->direction() == direction;
            });
        if (found == recognizers.end())
            continue;
        (*found)->recognize(point);
        return;
    }
    for (auto view = hit; view; view = view->superview()) {
        if (view->handleSwipe(direction, view->convertPointFromView(point, nullptr)))
            return;
    }
}

} // namespace ui
