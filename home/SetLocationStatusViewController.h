#pragma once

#include "home/LocationStatusViewController.h"
#include "home/SetLocationStatusViewControllerDelegate.h"

#include <memory>
#include <string>

namespace ui {
class View;
}

// The stand-alone activate screen: makes one class active with a location and a status, and tells its
// delegate. Its button's backdrop shows whether a location is entered. It never dismisses itself.
class SetLocationStatusViewController : public LocationStatusViewController {
public:
    static std::shared_ptr<SetLocationStatusViewController> createWithDelegateClassTitleCurrLocation(
        const std::shared_ptr<SetLocationStatusViewControllerDelegate>& delegate,
        const std::string& classTitle, const std::string& currLocation);

    std::shared_ptr<SetLocationStatusViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<SetLocationStatusViewControllerDelegate>& delegate) {
        m_delegate = delegate;
    }
    std::shared_ptr<ui::View> buttonView() const { return m_buttonView.lock(); }

    void viewDidLoad() override;
    // The "Post" button.
    void didSelectPost(const ui::Sender& sender);
    // Accent behind the button with a location entered, light grey without.
    void setButtonColor();
    void activateClass();

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;
    ui::ActionHandler actionNamed(const std::string& name) override;

protected:
    SetLocationStatusViewController() = default;
    void fieldsDidChange() override { setButtonColor(); }
    void send() override { activateClass(); }

private:
    std::weak_ptr<SetLocationStatusViewControllerDelegate> m_delegate;
    std::weak_ptr<ui::View> m_buttonView;
};
