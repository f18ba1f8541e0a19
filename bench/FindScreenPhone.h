#pragma once

// The phone that the find screen's benchmarks open it on: its student signed in to a store of
// classmates active in one class, on Home with that class active. Also the memory figures they read.

#include "CampusStore.h"

#include "backend/Client.h"
#include "backend/User.h"
#include "device/Device.h"
#include "device/DevicePositionSource.h"
#include "device/Driver.h"
#include "location/Position.h"
#include "model/LocalClassList.h"
#include "model/Settings.h"
#include "shell/ApplicationClasses.h"
#include "ui/Window.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

inline constexpr const char* ClassTitle = "BIO 180";
inline constexpr location::Position Campus{47.6553, -122.3035};

// Student 0 is the one on the phone; students 1 to N are active in the class, within a few miles.
inline nlohmann::json studentValues(int index) {
    std::mt19937 random(static_cast<unsigned>(index));
    std::uniform_real_distribution<double> offset(-0.04, 0.04);
    std::vector<std::string> classes = {ClassTitle};
    return {{"firstName", "First" + std::to_string(index)},
            {"lastName", "Last" + std::to_string(index)},
            {"activeClasses", index == 0 ? std::vector<std::string>{} : classes},
            {"statuses", index == 0 ? std::vector<std::string>{} : std::vector<std::string>{"lab report"}},
            {"currentClasses", classes},
            {"locationName", "Library floor " + std::to_string(index % 7)},
            {"latitude", Campus.latitude + offset(random)},
            {"longitude", Campus.longitude + offset(random)},
            {"hasPreviouslyActivated", true}};
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
inline double statusKilobytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0)
            return std::stod(line.substr(name.size() + 1));
    }
    return 0;
}

// Makes the peak resident size start again from the current one.
inline void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The application on a phone whose student is signed in to a store with N classmates, on Home with
// the class active.
class Phone {
public:
    explicit Phone(int classmates) : Phone("find-screen-v1-" + std::to_string(classmates), classmates) {}
    // On the store of that name, made with these pictures and record values when it is not there yet.
    Phone(const std::string& storeName, int classmates, const CampusStore::PictureOf& pictureOf = {},
          const CampusStore::ValuesOf& valuesOf = studentValues) {
        auto store = CampusStore::ensure(storeName, classmates + 1, valuesOf, pictureOf);
        m_folder = std::filesystem::temp_directory_path() / ("tavrin-bench-" + storeName + "-device");
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_device = std::make_unique<device::Device>(m_folder);
        m_client = backend::Client::create(store, m_folder);
        m_client->registerApplicationIdClientKey(CampusStore::ApplicationId, CampusStore::ClientKey);
        m_client->setApplicationIdClientKey(CampusStore::ApplicationId, CampusStore::ClientKey);
        backend::Client::install(m_client);
        backend::User::logInWithUsernameInBackground(CampusStore::username(0), CampusStore::Password,
                                                     [](auto, auto) {});
        m_device->settle();
        if (!backend::User::currentUser())
            throw std::runtime_error("the benchmark student cannot sign in");
        LocalClassList classes;
        classes.write({ClassTitle});
        classes.synchronize();

        auto settings = Settings::generated();
        settings.setBackendApplicationId(CampusStore::ApplicationId);
        settings.setBackendClientKey(CampusStore::ClientKey);
        Settings::setCurrent(settings);
        registerApplicationClasses();
        m_device->positionSource()->setLocation(Campus.latitude, Campus.longitude);
        m_device->launch("AppDelegate");

        auto& driver = m_device->driver();
        driver.tap("#locationField");
        driver.type("Library");
        driver.pressReturn();
        driver.tapRow(0);
        driver.type("lab report");
        driver.pressReturn();
        while (driver.hasAlert())
            driver.tapAlertAction(driver.alertActions().front());
    }
    ~Phone() {
        m_device.reset();
        backend::Client::reset();
        Settings::setCurrent(Settings());
    }

    device::Driver& driver() { return m_device->driver(); }
    void settle() { m_device->settle(); }
    const ui::Window& window() const { return *m_device->window(); }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<device::Device> m_device;
    std::shared_ptr<backend::Client> m_client;
};
