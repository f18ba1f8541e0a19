#pragma once

#include "home/LocationStatusViewController.h"
#include "home/UpdateLocationStatusViewControllerDelegate.h"

#include <memory>
#include <string>

// The stand-alone update screen: changes the location and status of an active class, or deactivates it
// after a question, and tells its delegate. It never dismisses itself.
class UpdateLocationStatusViewController : public LocationStatusViewController {
public:
    static std::shared_ptr<UpdateLocationStatusViewController>
    createWithDelegateClassTitleCurrLocationCurrStatus(
        const std::shared_ptr<UpdateLocationStatusViewControllerDelegate>& delegate,
        const std::string& classTitle, const std::string& currLocation, const std::string& currStatus);

    std::shared_ptr<UpdateLocationStatusViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<UpdateLocationStatusViewControllerDelegate>& delegate) {
        m_delegate = delegate;
    }
    // The status given at creation.
    const std::string& status() const { return m_status; }
    void setStatus(const std::string& status) { m_status = status; }

    // The "Update" and "Deactivate" buttons.
    void didSelectUpdate(const ui::Sender& sender);
    void didSelectDeactivate(const ui::Sender& sender);
    void updateClass();
    void deactivateClass();

    ui::ActionHandler actionNamed(const std::string& name) override;

protected:
    UpdateLocationStatusViewController() = default;
    std::string givenStatus() const override { return m_status; }
    void send() override { updateClass(); }

private:
    std::weak_ptr<UpdateLocationStatusViewControllerDelegate> m_delegate;
    std::string m_status;
};
