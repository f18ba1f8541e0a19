#pragma once

#include "device/Device.h"
#include "device/Driver.h"
#include "model/Settings.h"
#include "support/BackendFixture.h"

#include <memory>
#include <string>

class AppDelegate;

// The whole application on a simulated phone: a real embedded store in a temporary folder, a device
// on the manual clock whose folder is also the backend client's device folder, settings whose backend
// values are the store's registered ones, and the application's classes registered. Change settings()
// before launch(); everything is undone when the fixture goes.
class AppFixture {
public:
    AppFixture();
    ~AppFixture();
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    BackendFixture& backend() { return m_backend; }
    device::Device& device() { return *m_device; }
    device::Driver& driver() { return m_device->driver(); }
    Settings& settings() { return m_settings; }

    // Makes settings() this run's settings and launches the application with AppDelegate, settled.
    void launch();
    std::shared_ptr<AppDelegate> appDelegate() const;

    // Signs a student up on this device, then replaces the backend client by a fresh one on the same
    // store and device folder, as the next run of the program finds it: the session is on the device.
    std::shared_ptr<backend::User> rememberSignedInStudent(const std::string& username);

private:
    BackendFixture m_backend{false};
    std::unique_ptr<device::Device> m_device;
    Settings m_settings;
};
