#pragma once

#include "ui/ApplicationDelegate.h"
#include "ui/ApplicationTypes.h"
#include "ui/Responder.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Window;

// The running application: its delegate, its windows, the status-bar style. One per process at a
// time; the device launches it and tears it down (resetting the application-wide state: appearance
// settings, the key window) so that tests in one process do not leak into each other.
class Application : public Responder {
public:
    enum class State { Active, Inactive, Background };

    // The running application; null before launch and after teardown.
    static std::shared_ptr<Application> shared();
    static std::shared_ptr<Application> sharedApplication() { return shared(); }

    // Creates the application and its delegate (looked up by class name in the class registry; it must
    // be an ApplicationDelegate), calls the launch handler and then did-become-active. Throws
    // std::runtime_error when the class is unknown. Does not run the loop.
    static std::shared_ptr<Application> launch(const std::string& delegateClassName,
                                               const LaunchOptions& options = {});
    // Ends the running application: will-terminate, then releases it and resets application-wide state.
    static void teardown();

    std::shared_ptr<ApplicationDelegate> delegate() const { return m_delegate; }
    template <typename T>
    std::shared_ptr<T> delegateAs() const {
        return std::dynamic_pointer_cast<T>(m_delegate);
    }
    std::shared_ptr<foundation::Object> delegateObject() const { return m_delegateObject; }

    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style) { m_statusBarStyle = style; }
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden) { m_statusBarHidden = hidden; }

    std::shared_ptr<Window> keyWindow() const { return m_keyWindow.lock(); }
    std::vector<std::shared_ptr<Window>> windows() const;
    State applicationState() const { return m_state; }

    // Life-cycle events, as the device sends them.
    void enterBackground();
    void enterForeground();
    // The orientation the device ends up in when turned: the requested one when the delegate supports
    // it for the key window, else portrait.
    InterfaceOrientation orientationFor(InterfaceOrientation requested);
    // Sends didReceiveMemoryWarning to every view controller on the key window.
    void sendMemoryWarning();

private:
    friend class Window;
    Application() = default;
    void registerWindow(const std::shared_ptr<Window>& window, bool key);

    std::shared_ptr<ApplicationDelegate> m_delegate;
    std::shared_ptr<foundation::Object> m_delegateObject;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    bool m_statusBarHidden = false;
    std::weak_ptr<Window> m_keyWindow;
    std::vector<std::weak_ptr<Window>> m_windows;
    State m_state = State::Inactive;
};

// The application's entry point: launches the application with the delegate class of that name and
// runs the main loop until it stops; returns the exit status.
int applicationMain(int argc, char** argv, const std::string& delegateClassName);

} // namespace ui
