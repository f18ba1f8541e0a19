#pragma once

#include "ui/NavigationControllerDelegate.h"
#include "ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class NavigationBar;

// A stack of screens under a navigation bar. Push: the new screen's view loads (its navigation item is
// not on top yet), its item goes on top, then the appearance calls. Pop: the screen leaves
// viewControllers and its item leaves the bar before its viewWillDisappear, so the revealed screen's
// viewWillAppear sees its own item on top.
class NavigationController : public ViewController {
public:
    static std::shared_ptr<NavigationController> create();
    static std::shared_ptr<NavigationController>
    createWithRootViewController(const std::shared_ptr<ViewController>& root);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return childViewControllers();
    }
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers);
    std::shared_ptr<ViewController> topViewController() const;
    // The top screen, or the screen it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    void pushViewControllerAnimated(const std::shared_ptr<ViewController>& controller, bool animated);
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);

    std::shared_ptr<NavigationBar> navigationBar();
    // Whether the bar is hidden now: for the whole stack, or for the screen on top.
    bool isNavigationBarHidden() const;
    // Hides the bar for the whole stack.
    void setNavigationBarHidden(bool hidden);
    // Hides the bar only while that screen of the stack is on top (a search shown over it does this):
    // a screen pushed over it has its bar, and going back to it hides the bar again. Null clears it.
    void setNavigationBarHiddenWhileOnTop(const std::shared_ptr<ViewController>& controller);

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<NavigationControllerDelegate>& delegate) { m_delegate = delegate; }

    // The frame the top screen's view gets in this controller's view.
    graphics::Rect contentFrameFor(const ViewController& controller);

protected:
    NavigationController() = default;
    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    void layoutChildViews() override;

private:
    friend class NavigationBar;
    void showTop(const std::shared_ptr<ViewController>& leaving,
                 const std::shared_ptr<ViewController>& arriving, bool animated, bool removeLeaving);
    void finishTransition(const std::shared_ptr<ViewController>& leaving,
                          const std::shared_ptr<ViewController>& arriving, bool animated, bool removeLeaving);
    void backButtonTapped();
    bool isShowing() const;
    void initNavigationBar();
    // Whether the bar is hidden while that screen is on top.
    bool hidesNavigationBarOver(const ViewController& controller) const;
    // Shows or hides the bar for the screen now on top.
    void updateNavigationBarHidden();

    std::shared_ptr<NavigationBar> m_navigationBar;
    bool m_navigationBarHidden = false;
    std::weak_ptr<ViewController> m_navigationBarHiddenWhileOnTop;
    std::weak_ptr<NavigationControllerDelegate> m_delegate;
};

} // namespace ui
