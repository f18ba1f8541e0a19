#pragma once

#include "device/Device.h"
#include "device/Driver.h"

#include <filesystem>
#include <memory>

namespace ui {
class ViewController;
class Window;
} // namespace ui

// A simulated phone on the manual clock in a fresh temporary folder, removed with the fixture. For
// toolkit tests it can also show a bare window (no application) with a given root screen.
class DeviceFixture {
public:
    DeviceFixture();
    ~DeviceFixture();
    DeviceFixture(const DeviceFixture&) = delete;
    DeviceFixture& operator=(const DeviceFixture&) = delete;

    device::Device& device() { return *m_device; }
    device::Driver& driver() { return m_device->driver(); }
    const std::filesystem::path& folder() const { return m_folder; }
    void settle() { m_device->settle(); }

    // A key, visible window over the whole screen with that root, laid out and shown (settled). The
    // fixture keeps it, as an application delegate would.
    std::shared_ptr<ui::Window> showWindow(const std::shared_ptr<ui::ViewController>& root);
    std::shared_ptr<ui::Window> window() const { return m_window; }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<device::Device> m_device;
    std::shared_ptr<ui::Window> m_window;
};
