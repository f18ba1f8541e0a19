/*
 * Holds the single running Application in a static pointer and drives its life cycle through the
 * delegate. launch ends any running instance, builds the delegate through the class registry, then
 * sends launch and become-active. teardown sends will-terminate and clears both the pointer and
 * the appearance table. Windows register themselves weakly. Background and foreground changes pass
 * through the inactive state, so each "will" callback precedes its "did" callback.
 */
#include "ui/Application.h"

#include "foundation/ClassRegistry.h"
#include "foundation/RunLoop.h"
#include "ui/Appearance.h"
#include "ui/BuiltInClasses.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <stdexcept>

namespace ui {

namespace {

std::shared_ptr<Application>& current() {
    static std::shared_ptr<Application> application;
    return application;
}

// Depth first: a controller gets the warning before its children, recursively; null entries are
// skipped.
void sendMemoryWarningTo(const std::shared_ptr<ViewController>& controller) {
    if (!controller)
        return;
    controller->didReceiveMemoryWarning();
    for (const auto& child : controller->childViewControllers())
        sendMemoryWarningTo(child);
}

} // namespace

std::shared_ptr<Application> Application::shared() {
    return current();
}

std::shared_ptr<Application> Application::launch(const std::string& delegateClassName,
                                                 const LaunchOptions& options) {
    // A second launch first ends the previous application, so its delegate gets will-terminate and
    // appearance settings do not carry over.
    if (current())
        teardown();
    registerBuiltInClasses();
    auto object = foundation::ClassRegistry::shared().create(delegateClassName);
    if (!object)
        throw std::runtime_error("No application delegate class named '" + delegateClassName +
                                 "' is registered");
    // Both pointers share ownership of the one registry object; the untyped one is kept for
    // delegateObject().
    auto delegate = std::dynamic_pointer_cast<ApplicationDelegate>(object);
    if (!delegate)
        throw std::runtime_error("'" + delegateClassName + "' is not an application delegate");
    auto application = std::shared_ptr<Application>(new Application());
    application->m_delegate = delegate;
    application->m_delegateObject = object;
    // Stored before the launch handler runs, so shared() already returns this application inside
    // it.
    current() = application;
    delegate->applicationDidFinishLaunchingWithOptions(application, options);
    application->m_state = State::Active;
    delegate->applicationDidBecomeActive(application);
    return application;
}

void Application::teardown() {
    // The local copy keeps the application alive through will-terminate, even though the static
    // pointer is reset right after.
    auto application = current();
    if (!application)
        return;
    if (application->m_delegate)
        application->m_delegate->applicationWillTerminate(application);
    current().reset();
    Appearance::resetAll();
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> result;
    // Destroyed windows are skipped here but stay in m_windows as expired entries.
    for (const auto& weak : m_windows) {
        if (auto window = weak.lock())
            result.push_back(window);
    }
    return result;
}

void Application::registerWindow(const std::shared_ptr<Window>& window, bool key) {
    bool known = false;
    // Scans every entry; a window already registered is not added twice, but passing key still
    // makes it the key window.
    for (const auto& weak : m_windows)
        known = known || weak.lock() == window;
    if (!known)
        m_windows.push_back(window);
    if (key)
        m_keyWindow = window;
}

void Application::enterBackground() {
    // Repeat calls do nothing; otherwise the state passes through Inactive, so will-resign-active
    // fires before did-enter-background.
    if (m_state == State::Background)
        return;
    auto self = std::static_pointer_cast<Application>(shared_from_this());
    m_state = State::Inactive;
    m_delegate->applicationWillResignActive(self);
    m_state = State::Background;
    m_delegate->applicationDidEnterBackground(self);
}

void Application::enterForeground() {
    if (m_state != State::Background)
        return;
    auto self = std::static_pointer_cast<Application>(shared_from_this());
    m_state = State::Inactive;
    m_delegate->applicationWillEnterForeground(self);
    m_state = State::Active;
    m_delegate->applicationDidBecomeActive(self);
}

InterfaceOrientation Application::orientationFor(InterfaceOrientation requested) {
    auto self = std::static_pointer_cast<Application>(shared_from_this());
    auto mask = m_delegate->applicationSupportedInterfaceOrientationsForWindow(self, keyWindow());
    // Example: with the delegate's default mask (bits 1, 3 and 4), a request for
    // PortraitUpsideDown (bit 2) yields Portrait, while LandscapeLeft is returned as requested.
    return supports(mask, requested) ? requested : InterfaceOrientation::Portrait;
}

void Application::sendMemoryWarning() {
    auto window = keyWindow();
    if (!window)
        return;
    sendMemoryWarningTo(window->rootViewController());
    for (const auto& presented : window->presentedViewControllers())
        sendMemoryWarningTo(presented);
}

int applicationMain(int argc, char** argv, const std::string& delegateClassName) {
    // The command line belongs to the device layer, which reads it before it starts the application.
    (void)argc;
    (void)argv;
    Application::launch(delegateClassName);
    // Blocks until the main loop stops; teardown then sends will-terminate. An exception thrown by
    // launch leaves before the loop starts.
    foundation::RunLoop::main().run();
    Application::teardown();
    return 0;
}

} // namespace ui
