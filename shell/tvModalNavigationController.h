#pragma once

#include "shell/tvModalNavigationControllerDelegate.h"
#include "ui/NavigationController.h"

#include <memory>

// The shell a screen is presented in, with a close button on the right of its bar. The shell never
// dismisses itself: the close button only tells the delegate.
class tvModalNavigationController : public ui::NavigationController {
public:
    static std::shared_ptr<tvModalNavigationController> createWithRootViewControllerWithDelegate(
        const std::shared_ptr<ui::ViewController>& root,
        const std::shared_ptr<tvModalNavigationControllerDelegate>& delegate);

    std::shared_ptr<tvModalNavigationControllerDelegate> modalDelegate() const {
        return m_modalDelegate.lock();
    }
    void setModalDelegate(const std::shared_ptr<tvModalNavigationControllerDelegate>& delegate) {
        m_modalDelegate = delegate;
    }

    // The close button's action.
    void didCancel();

    ui::ActionHandler actionNamed(const std::string& name) override;

protected:
    tvModalNavigationController() = default;

private:
    std::weak_ptr<tvModalNavigationControllerDelegate> m_modalDelegate;
};
