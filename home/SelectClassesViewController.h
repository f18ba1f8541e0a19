#pragma once

#include "home/SelectClassesViewControllerDelegate.h"
#include "ui/ViewController.h"

#include <memory>

// The home screen: the enrolled classes, their activation and status. For now the screen's name, its
// initialiser and its title, so that the Home tab can be built.
class SelectClassesViewController : public ui::ViewController {
public:
    static std::shared_ptr<SelectClassesViewController>
    createWithDelegate(const std::shared_ptr<SelectClassesViewControllerDelegate>& delegate);

    std::shared_ptr<SelectClassesViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<SelectClassesViewControllerDelegate>& delegate) {
        m_delegate = delegate;
    }

protected:
    SelectClassesViewController() = default;

private:
    std::weak_ptr<SelectClassesViewControllerDelegate> m_delegate;
};
