#pragma once

#include "ui/AnimationLog.h"
#include "ui/View.h"
#include "ui/ViewTypes.h"

#include <memory>
#include <vector>

namespace ui {

class Keyboard;
class ViewController;

// The application's window: the top of the view tree, its root view controller, the screens presented
// over it, the first responder, the keyboard and the animation log.
//
// The window shows its root (loads its view, lays it out, sends the appearance calls) on the next turn
// of the main run loop after makeKeyAndVisible or a change of root, as the phone does, never inside
// the call that asked for it.
class Window : public View {
public:
    static std::shared_ptr<Window> create(const graphics::Rect& frame);
    static std::shared_ptr<Window> createWithFrame(const graphics::Rect& frame) { return create(frame); }
    ~Window() override;

    std::shared_ptr<ViewController> rootViewController() const { return m_rootViewController; }
    // Replacing the root takes the old one's screens off the window; the old controller is released when
    // nothing else holds it.
    void setRootViewController(const std::shared_ptr<ViewController>& controller);
    void makeKeyAndVisible();
    bool isKeyWindow() const { return m_key; }
    bool isVisible() const { return m_visible; }

    std::shared_ptr<Window> window() const override;

    // The one first responder of this window, if any.
    std::shared_ptr<Responder> firstResponder() const { return m_firstResponder.lock(); }
    std::shared_ptr<Keyboard> keyboard() const { return m_keyboard; }
    AnimationLog& animationLog() { return m_animationLog; }
    const AnimationLog& animationLog() const { return m_animationLog; }

    // The screens presented over the root, bottom first.
    std::vector<std::shared_ptr<ViewController>> presentedViewControllers() const;
    // The controller on top: the last presented screen, else the root.
    std::shared_ptr<ViewController> topViewController() const;

    // Input, at points in the window's coordinates: the keyboard takes taps that fall on it, then
    // gesture recognisers on the hit view and its ancestors, then the views themselves.
    void sendTap(graphics::Point point);
    void sendSwipe(SwipeDirection direction, graphics::Point point);

    // Lays out and shows what is pending now instead of on the next turn.
    void displayIfNeeded();

    // For responders: takes first-responder status for `responder`, first asking the current one to
    // resign (a hand-over: the keyboard stays up). False when the current one refuses.
    bool takeFirstResponder(const std::shared_ptr<Responder>& responder);
    void setFirstResponder(const std::shared_ptr<Responder>& responder);
    bool isHandingOver() const { return m_handingOver; }

private:
    friend class View;
    friend class ViewController;

    Window() = default;
    void scheduleDisplay();
    void display();
    void installRoot();
    void layoutPresentedViews();
    void presentationAdded(const std::shared_ptr<ViewController>& controller);
    void presentationRemoved(const std::shared_ptr<ViewController>& controller);
    void placeKeyboard();

    std::shared_ptr<ViewController> m_rootViewController;
    std::shared_ptr<ViewController> m_installedRoot;
    std::vector<std::weak_ptr<ViewController>> m_presented;
    std::weak_ptr<Responder> m_firstResponder;
    std::shared_ptr<Keyboard> m_keyboard;
    AnimationLog m_animationLog;
    bool m_key = false;
    bool m_visible = false;
    bool m_displayScheduled = false;
    bool m_handingOver = false;
};

} // namespace ui
