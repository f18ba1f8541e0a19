/*
 * Builds the simulated device, installs its process-wide pieces, and drives the running
 * application through launch, termination, life-cycle events and rotation. The constructor makes
 * the owner-only device and photo folders, then installs the run loop, resets animations, sizes
 * the screen, registers the UI and picker classes, points user defaults at defaults.json and
 * publishes the position source and photo library. The destructor tears the application down,
 * clears the shared sources that are still its own and removes the loop last. Each action method
 * ends with settle(), which drains the loop and, on the manual clock, jumps time to the end of
 * pending animations until none remain.
 */
#include "device/Device.h"

#include "device/DevicePositionSource.h"
#include "device/Driver.h"
#include "device/DriverError.h"
#include "device/FreedMemoryPolicy.h"
#include "device/PhotoLibrary.h"
#include "foundation/OwnerOnlyFolder.h"
#include "foundation/UserDefaults.h"
#include "location/PositionSource.h"
#include "picker/PickerClasses.h"
#include "ui/Animator.h"
#include "ui/Application.h"
#include "ui/BuiltInClasses.h"
#include "ui/Keyboard.h"
#include "ui/PhotoSource.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace device {

namespace {

// A function-local static, so the pointer is null until a device sets it; current() reads it, and
// the constructor and destructor set and clear it.
Device*& currentDevice() {
    static Device* device = nullptr;
    return device;
}

// Animation chains longer than this never settle (an animation that restarts itself forever).
constexpr int MaximumSettleRounds = 10000;

} // namespace

// Both folders are made before anything global is installed, so a failure throws before any
// process-wide state changes.
Device::Device(std::filesystem::path folder, Clock clock) : m_folder(std::move(folder)) {
    if (auto error = foundation::OwnerOnlyFolder::create(m_folder))
        throw std::filesystem::filesystem_error("The device folder cannot be made", m_folder, error);
    if (auto error = foundation::OwnerOnlyFolder::create(photoLibraryFolder()))
        throw std::filesystem::filesystem_error("The photo library cannot be made", photoLibraryFolder(),
                                                error);
    FreedMemoryPolicy::keepFreedMemoryForReuse();
    m_loop = clock == Clock::Manual
                 ? foundation::RunLoop::makeManual()
                 : std::make_shared<foundation::RunLoop>(std::make_unique<foundation::SystemClock>());
    foundation::RunLoop::installMain(m_loop);
    ui::Animator::reset();
    ui::Screen::main().setSize({ScreenWidth, ScreenHeight});
    ui::Screen::main().setScale(Scale);
    ui::registerBuiltInClasses();
    picker::registerPickerClasses();
    foundation::UserDefaults::setStandardFile(m_folder / "defaults.json");
    m_positionSource = DevicePositionSource::create();
    location::PositionSource::setShared(m_positionSource);
    m_photoLibrary = PhotoLibrary::create(*this);
    ui::PhotoSource::setShared(m_photoLibrary);
    m_driver = std::make_unique<Driver>(*this);
    // Set last, so current() names this device only after construction has finished; a throw above
    // leaves it as it was.
    currentDevice() = this;
}

// The application is torn down first, while the shared sources and the loop are still installed.
Device::~Device() {
    ui::Application::teardown();
    foundation::UserDefaults::flushAtExit();
    // Cleared only if it is still this device's source, so a source installed by someone else is
    // left alone.
    if (location::PositionSource::shared() == m_positionSource)
        location::PositionSource::setShared(nullptr);
    if (ui::PhotoSource::shared() == m_photoLibrary)
        ui::PhotoSource::setShared(nullptr);
    ui::Animator::reset();
    if (currentDevice() == this)
        currentDevice() = nullptr;
    // The loop goes last: its pending tasks may hold the application's objects.
    foundation::RunLoop::installMain(nullptr);
    m_loop.reset();
}

Device* Device::current() {
    return currentDevice();
}

void Device::launch(const std::string& delegateClassName) {
    // Terminating settles the old application's pending work before the new delegate starts.
    if (isLaunched())
        terminate();
    ui::Application::launch(delegateClassName);
    settle();
}

bool Device::isLaunched() const {
    return static_cast<bool>(ui::Application::shared());
}

void Device::terminate() {
    ui::Application::teardown();
    settle();
}

std::shared_ptr<ui::Window> Device::window() const {
    auto application = ui::Application::shared();
    return application ? application->keyWindow() : nullptr;
}

std::shared_ptr<ui::Keyboard> Device::keyboard() const {
    auto window = this->window();
    return window ? window->keyboard() : nullptr;
}

void Device::settle() {
    // Example on the manual clock: at time 1.0 with animations ending at 1.3, time moves by 0.3,
    // then the loop is drained again in case the finished animations started new ones.
    for (int round = 0; round < MaximumSettleRounds; ++round) {
        m_loop->runUntilIdle();
        // The system clock cannot be moved, so there settle is a single idle run.
        if (!m_loop->isManual())
            return;
        auto end = ui::Animator::pendingEndTime();
        if (!end)
            return;
        if (*end > m_loop->now())
            m_loop->advance(*end - m_loop->now());
    }
    // Reached only after MaximumSettleRounds rounds that each still found animations pending.
    throw DriverError("the application does not settle: its animations keep starting new ones");
}

void Device::sendToBackground() {
    if (auto application = ui::Application::shared())
        application->enterBackground();
    settle();
}

void Device::bringToForeground() {
    if (auto application = ui::Application::shared())
        application->enterForeground();
    settle();
}

ui::InterfaceOrientation Device::rotate(ui::InterfaceOrientation orientation) {
    auto application = ui::Application::shared();
    // With no application the requested orientation is kept as is; with one, the application
    // decides which orientation results.
    m_orientation = application ? application->orientationFor(orientation) : orientation;
    settle();
    return m_orientation;
}

void Device::simulateMemoryWarning() {
    if (auto application = ui::Application::shared())
        application->sendMemoryWarning();
    settle();
}

} // namespace device
