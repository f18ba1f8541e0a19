/*
 * Declares the delegate interface that Application calls at each life-cycle step; only the launch
 * handler is pure virtual, and the other hooks default to doing nothing.
 */
#pragma once

#include "ui/ApplicationTypes.h"

#include <map>
#include <memory>
#include <string>

namespace ui {

class Application;
class Window;

using LaunchOptions = std::map<std::string, std::string>;

// The application's delegate: the launch handler is required, the rest optional.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Application::launch calls this once, after shared() already returns the application and
    // while its state is still Inactive.
    virtual bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<Application>& application,
                                                          const LaunchOptions& options) = 0;
    virtual InterfaceOrientationMask
    applicationSupportedInterfaceOrientationsForWindow(const std::shared_ptr<Application>&,
                                                       const std::shared_ptr<Window>&) {
        // Excludes PortraitUpsideDown, so by default orientationFor turns that request into
        // Portrait.
        return InterfaceOrientationMask::AllButUpsideDown;
    }
    virtual void applicationWillResignActive(const std::shared_ptr<Application>&) {}
    virtual void applicationDidEnterBackground(const std::shared_ptr<Application>&) {}
    virtual void applicationWillEnterForeground(const std::shared_ptr<Application>&) {}
    virtual void applicationDidBecomeActive(const std::shared_ptr<Application>&) {}
    virtual void applicationWillTerminate(const std::shared_ptr<Application>&) {}
};

} // namespace ui
