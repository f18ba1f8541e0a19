#pragma once

#include "foundation/RunLoop.h"
#include "graphics/Image.h"
#include "ui/ApplicationTypes.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class Keyboard;
class Window;
} // namespace ui

namespace device {

class DevicePositionSource;
class Driver;
class PhotoLibrary;

// The simulated phone: a 375 × 667 point portrait screen at scale 2, the main run loop and its clock
// (manual in tests and scripts, the system clock in the interactive program), the device folder for
// local state (user defaults in defaults.json, the photo library in Photos/), the position source, and
// the application running on it. One device at a time per process: it installs itself as the main
// loop, the screen, the user defaults file and the position source, and undoes that when it goes.
//
// Extension points for other parts of the device layer: the renderer draws window() (see
// Driver::screenshot); the image picker reads photoLibraryFolder() and camera(); the application's
// entry reads the backend store path and settings from the command line runner.
class Device {
public:
    enum class Clock { Manual, System };

    explicit Device(std::filesystem::path folder, Clock clock = Clock::Manual);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    static constexpr double ScreenWidth = 375;
    static constexpr double ScreenHeight = 667;
    static constexpr double Scale = 2;

    // The device running in this process, if any.
    static Device* current();

    foundation::RunLoop& runLoop() { return *m_loop; }
    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path photoLibraryFolder() const { return m_folder / "Photos"; }
    const std::shared_ptr<DevicePositionSource>& positionSource() const { return m_positionSource; }

    // A camera gives a picture when asked; a device has none unless one is set.
    using Camera = std::function<std::shared_ptr<graphics::Image>()>;
    void setCamera(Camera camera) { m_camera = std::move(camera); }
    const Camera& camera() const { return m_camera; }
    bool hasCamera() const { return static_cast<bool>(m_camera); }

    // Starts the application in this process with the delegate class of that name (from the class
    // registry) and lets it settle. A running application is terminated first.
    void launch(const std::string& delegateClassName);
    bool isLaunched() const;
    // Ends the running application (will-terminate), resets the application-wide state and settles.
    void terminate();

    std::shared_ptr<ui::Window> window() const;
    std::shared_ptr<ui::Keyboard> keyboard() const;
    Driver& driver() { return *m_driver; }

    // Runs the loop until idle (pool work included) and, on the manual clock, moves time to the end of
    // the animations in progress, repeating until nothing is left.
    void settle();

    // Life-cycle events and the environment.
    void sendToBackground();
    void bringToForeground();
    // Turns the device; returns the orientation the application ends up in.
    ui::InterfaceOrientation rotate(ui::InterfaceOrientation orientation);
    ui::InterfaceOrientation orientation() const { return m_orientation; }
    void simulateMemoryWarning();

private:
    std::filesystem::path m_folder;
    std::shared_ptr<foundation::RunLoop> m_loop;
    std::shared_ptr<DevicePositionSource> m_positionSource;
    std::shared_ptr<PhotoLibrary> m_photoLibrary;
    std::unique_ptr<Driver> m_driver;
    Camera m_camera;
    ui::InterfaceOrientation m_orientation = ui::InterfaceOrientation::Portrait;
};

} // namespace device
