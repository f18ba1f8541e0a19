/*
 * Gives each test a simulated phone on a fresh temporary folder, and can show a full-screen key
 * window with a given root screen. The fixture holds that window; destruction releases the window,
 * then the device, then deletes the folder.
 */
#include "support/DeviceFixture.h"

#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <atomic>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// The folder is only named here; the process id, a counter and a random number keep names apart
// across processes and fixtures.
std::filesystem::path uniqueFolder() {
    static std::atomic<int> counter{0};
    std::random_device random;
    auto name = "tavrin-device-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(random());
    return std::filesystem::temp_directory_path() / name;
}

} // namespace

DeviceFixture::DeviceFixture() : m_folder(uniqueFolder()) {
    m_device = std::make_unique<device::Device>(m_folder);
}

DeviceFixture::~DeviceFixture() {
    // The window goes before the device, and both before their folder is deleted.
    m_window.reset();
    m_device.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::shared_ptr<ui::Window> DeviceFixture::showWindow(const std::shared_ptr<ui::ViewController>& root) {
    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    m_window = window;
    // Settling lets layout and display finish before the window is handed back.
    settle();
    return window;
}
