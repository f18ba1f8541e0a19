#pragma once

#include "ui/ApplicationDelegate.h"
#include "ui/Responder.h"

#include <memory>

namespace ui {
class Window;
}
class tvTabBarController;

// The application's delegate: configures the backend, the recorder and the places service from the
// settings of this run, builds the window and the tab bar, and shows the tab bar when a student is
// still signed in from an earlier run, else the sign-in screen. It owns the window and the current
// tab bar for the whole run.
class AppDelegate : public ui::Responder, public ui::ApplicationDelegate {
public:
    static std::shared_ptr<AppDelegate> create();

    std::shared_ptr<ui::Window> window() const { return m_window; }
    void setWindow(const std::shared_ptr<ui::Window>& window) { m_window = window; }
    // Replaced by each log-in or sign-up; log-out leaves it.
    std::shared_ptr<tvTabBarController> tabBarController() const { return m_tabBarController; }
    void setTabBarController(const std::shared_ptr<tvTabBarController>& controller) {
        m_tabBarController = controller;
    }

    // Launch options are ignored; the launch never fails.
    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<ui::Application>& application,
                                                  const ui::LaunchOptions& options) override;
    // Upright portrait only, for every window.
    ui::InterfaceOrientationMask
    applicationSupportedInterfaceOrientationsForWindow(const std::shared_ptr<ui::Application>& application,
                                                       const std::shared_ptr<ui::Window>& window) override;
    void applicationWillResignActive(const std::shared_ptr<ui::Application>& application) override;
    void applicationDidEnterBackground(const std::shared_ptr<ui::Application>& application) override;
    void applicationWillEnterForeground(const std::shared_ptr<ui::Application>& application) override;
    void applicationDidBecomeActive(const std::shared_ptr<ui::Application>& application) override;
    void applicationWillTerminate(const std::shared_ptr<ui::Application>& application) override;

protected:
    AppDelegate() = default;

private:
    void configureBackend();
    void configureRecorder();
    void configurePlaces();
    void showFirstRoot();

    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<tvTabBarController> m_tabBarController;
};
