/*
 * Launches a bare application for toolkit tests: a delegate class is registered by name once, the
 * wanted root screen is parked in a static slot, and the device launches that delegate, which
 * builds a full-screen key window around the parked root. The slot is cleared once the launch
 * returns.
 */
#include "support/HostApplication.h"

#include "foundation/ClassRegistry.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Responder.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

const char* const DelegateClassName = "HostApplicationDelegate";

// The registry's factory gets only JSON, so the root reaches the new delegate through this slot.
std::shared_ptr<ui::ViewController>& pendingRoot() {
    static std::shared_ptr<ui::ViewController> root;
    return root;
}

class HostApplicationDelegate : public ui::Responder, public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<ui::Application>&,
                                                  const ui::LaunchOptions&) override {
        // The delegate keeps its window alive for as long as the application keeps the delegate.
        m_window = ui::Window::create(ui::Screen::main().bounds());
        m_window->setRootViewController(pendingRoot());
        m_window->makeKeyAndVisible();
        return true;
    }

private:
    std::shared_ptr<ui::Window> m_window;
};

} // namespace

std::shared_ptr<ui::Window> HostApplication::launch(DeviceFixture& fixture,
                                                    const std::shared_ptr<ui::ViewController>& root) {
    auto& registry = foundation::ClassRegistry::shared();
    // Registered once per process; later launches reuse the same entry.
    if (!registry.contains(DelegateClassName))
        registry.registerClass(DelegateClassName, [](const nlohmann::json&) {
            return std::make_shared<HostApplicationDelegate>();
        });
    pendingRoot() = root;
    fixture.device().launch(DelegateClassName);
    // Clearing after the launch keeps the slot from holding the screen beyond it.
    pendingRoot().reset();
    return fixture.device().window();
}
