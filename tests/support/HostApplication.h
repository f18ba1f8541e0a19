#pragma once

#include "support/DeviceFixture.h"

#include <memory>

namespace ui {
class ViewController;
class Window;
} // namespace ui

// A bare application whose key window shows one given screen, so that toolkit tests can act through
// the device's driver without the real application.
class HostApplication {
public:
    // Launches it on the fixture's device with that root screen, settled, and returns its window.
    static std::shared_ptr<ui::Window> launch(DeviceFixture& fixture,
                                              const std::shared_ptr<ui::ViewController>& root);
};
