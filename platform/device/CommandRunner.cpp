/*
 * Carries out one shell or script command on the simulated device: run looks the name up in a
 * fixed table, runs its action through the driver or one of this runner's helpers, then lets
 * animations finish and feeds the command to the recording. Only screen returns text; the others
 * return empty text and report failure by throwing DriverError. Waiting depends on the clock: on a
 * manual run loop the driver advances time, while on the system clock the runner pumps the loop
 * and sleeps in short slices. Relative photo paths resolve against the input folder given at
 * construction.
 */
#include "device/CommandRunner.h"

#include "device/DecimalNumber.h"
#include "device/Device.h"
#include "device/DevicePositionSource.h"
#include "device/Driver.h"
#include "device/DriverError.h"
#include "device/RecordingFeed.h"
#include "device/TerminalText.h"
#include "foundation/UserDefaults.h"
#include "graphics/Image.h"
#include "recorder/Recorder.h"
#include "ui/Animator.h"
#include "ui/Window.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace device {

namespace {

// An animation that outlives this in the interactive program is left running rather than waited for.
constexpr double LongestAnimationWait = 10;

// A missing position argument means 0; std::stoul throws on text that is not a number.
std::size_t index(const ScriptCommand& command, std::size_t position) {
    return command.hasArgument(position) ? std::stoul(command.argument(position)) : 0;
}

ui::SwipeDirection direction(const std::string& name) {
    static const std::map<std::string, ui::SwipeDirection> directions = {
        {"left", ui::SwipeDirection::Left},
        {"right", ui::SwipeDirection::Right},
        {"up", ui::SwipeDirection::Up},
        {"down", ui::SwipeDirection::Down},
    };
    // at throws std::out_of_range for any name outside the four directions.
    return directions.at(name);
}

// The parser has checked the form already.
double number(const std::string& text) {
    // Text that DecimalNumber cannot parse becomes 0.
    return DecimalNumber::parse(text).value_or(0);
}

void sleepBriefly(double seconds) {
    // Sleeps at most 10 milliseconds and never a negative time, so the loop is pumped again soon
    // even when the end is far off.
    std::this_thread::sleep_for(std::chrono::duration<double>(std::clamp(seconds, 0.0, 0.01)));
}

} // namespace

CommandRunner::CommandRunner(Device& device, std::filesystem::path inputFolder)
    : m_device(device), m_inputFolder(std::move(inputFolder)) {}

std::string CommandRunner::run(const ScriptCommand& command) {
    using Action = std::function<std::string(CommandRunner&, Driver&, const ScriptCommand&)>;
    // Wraps an action that shows nothing into one returning empty text, so every table entry has
    // one type.
    auto does = [](std::function<void(CommandRunner&, Driver&, const ScriptCommand&)> action) -> Action {
        return [action](CommandRunner& runner, Driver& driver, const ScriptCommand& command) {
            action(runner, driver, command);
            return std::string();
        };
    };
    using C = const ScriptCommand&;
    // Built once and shared by every runner; each entry gets the runner and driver at call time,
    // so it captures no state.
    static const std::map<std::string, Action> actions = {
        {"tap", does([](CommandRunner&, Driver& d, C c) { d.tap(c.argument(0)); })},
        {"tap-row", does([](CommandRunner&, Driver& d, C c) { d.tapRow(index(c, 0), index(c, 1)); })},
        {"tab", does([](CommandRunner&, Driver& d, C c) { d.selectTab(c.argument(0)); })},
        {"type", does([](CommandRunner&, Driver& d, C c) { d.type(c.argument(0)); })},
        {"clear", does([](CommandRunner&, Driver& d, C) { d.clear(); })},
        {"return", does([](CommandRunner&, Driver& d, C) { d.pressReturn(); })},
        {"swipe", does([](CommandRunner&, Driver& d, C c) {
             // The second argument is optional and passes as empty text when absent.
             d.swipe(direction(c.argument(0)), c.hasArgument(1) ? c.argument(1) : "");
         })},
        {"swipe-delete",
         does([](CommandRunner&, Driver& d, C c) { d.swipeDelete(index(c, 0), index(c, 1)); })},
        {"back", does([](CommandRunner&, Driver& d, C) { d.back(); })},
        {"alert-tap", does([](CommandRunner&, Driver& d, C c) { d.tapAlertAction(c.argument(0)); })},
        {"wait", does([](CommandRunner& r, Driver&, C c) { r.waitSeconds(number(c.argument(0))); })},
        {"location",
         does([](CommandRunner& r, Driver&, C c) { r.moveDevice(c.argument(0), c.argument(1)); })},
        {"shake", does([](CommandRunner& r, Driver&, C) { r.shake(); })},
        {"photo", does([](CommandRunner& r, Driver&, C c) { r.copyPhoto(c.argument(0)); })},
        {"pick-photo", does([](CommandRunner&, Driver& d, C c) { d.pickPhoto(c.argument(0)); })},
        {"defaults",
         does([](CommandRunner& r, Driver&, C c) { r.writeDefault(c.argument(0), c.argument(1)); })},
        {"screen",
         [](CommandRunner&, Driver& d, C) {
             return d.describeScreen();
         }},
        {"shot", does([](CommandRunner&, Driver& d, C c) { d.screenshot(c.argument(0)); })},
        {"expect", does([](CommandRunner& r, Driver&, C c) { r.expect(c.argument(0)); })},
        {"expect-not", does([](CommandRunner& r, Driver&, C c) { r.expectNot(c.argument(0)); })},
        {"expect-alert", does([](CommandRunner& r, Driver&, C c) { r.expectAlert(c.argument(0)); })},
        {"expect-log", does([](CommandRunner& r, Driver&, C c) { r.expectLog(c.argument(0)); })},
    };
    auto action = actions.find(command.name);
    if (action == actions.end())
        throw DriverError(TerminalText::quoted(command.name) + " cannot be used here");
    auto output = action->second(*this, m_device.driver(), command);
    // Animations finish before recording, so the screen captured for the command shows its settled
    // result.
    finishAnimations();
    record(command);
    return output;
}

void CommandRunner::expect(const std::string& text) const {
    m_device.driver().expect(text);
}

void CommandRunner::expectNot(const std::string& text) const {
    auto& driver = m_device.driver();
    // Passes quietly when the text is not visible; otherwise the error lists what the screen
    // shows.
    if (!driver.isVisible(text))
        return;
    throw DriverError("Expected not to see " + TerminalText::quoted(text) +
                      ", but it is visible. Visible:\n" + driver.describeScreen());
}

void CommandRunner::expectAlert(const std::string& title) const {
    auto& driver = m_device.driver();
    // A missing alert and an alert with another title give different errors, the second naming the
    // title and message shown.
    if (!driver.hasAlert())
        throw DriverError("Expected the alert " + TerminalText::quoted(title) +
                          ", but no alert is shown. Visible:\n" + driver.describeScreen());
    if (driver.alertTitle() != title)
        throw DriverError("Expected the alert " + TerminalText::quoted(title) + ", but the alert shown is " +
                          TerminalText::quoted(driver.alertTitle()) + " (" +
                          TerminalText::quoted(driver.alertMessage()) + ")");
}

void CommandRunner::expectLog(const std::string& text) const {
    if (m_log.contains(text))
        return;
    auto lines = m_log.lines();
    std::string seen;
    for (auto it = lines.size() > 5 ? lines.end() - 5 : lines.begin(); it != lines.end(); ++it)
        seen += "  " + TerminalText::escaped(*it) + "\n";
    throw DriverError("Expected a log line containing " + TerminalText::quoted(text) +
                      (lines.empty() ? std::string(", but nothing was logged") : ". Last lines:\n" + seen));
}

void CommandRunner::waitSeconds(double seconds) {
    auto& loop = m_device.runLoop();
    // On a manual clock the driver moves time forward itself, so nothing real is waited for.
    if (loop.isManual()) {
        m_device.driver().wait(seconds);
        return;
    }
    // On the system clock the application runs in real time while the shell waits.
    double end = loop.now() + seconds;
    // The loop body runs at least once, so even wait 0 drains pending work once.
    do {
        loop.runUntilIdle();
        sleepBriefly(end - loop.now());
    } while (loop.now() < end);
}

void CommandRunner::finishAnimations() {
    auto& loop = m_device.runLoop();
    if (loop.isManual())
        return;
    // The cap stops the wait for an animation that lasts longer than the limit; the loop ends
    // sooner when nothing is pending.
    double limit = loop.now() + LongestAnimationWait;
    while (auto end = ui::Animator::pendingEndTime()) {
        if (loop.now() >= limit)
            break;
        loop.runUntilIdle();
        sleepBriefly(*end - loop.now());
    }
    // Runs once more after the loop, including when the cap ended it, to drain work queued by the
    // last animation step.
    loop.runUntilIdle();
}

void CommandRunner::copyPhoto(const std::string& file) {
    std::filesystem::path source(file);
    // A relative path is taken from the input folder, not the current directory.
    if (source.is_relative())
        source = m_inputFolder / source;
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error))
        throw DriverError("No picture file " + TerminalText::quoted(source.string()) +
                          " to copy into the photo library");
    // The library would list a file that is no picture and fail only when it is picked.
    if (!graphics::Image::fromFile(source))
        throw DriverError(TerminalText::quoted(source.string()) +
                          " is not a picture the phone can read (PNG or JPEG)");
    // The copy keeps the source's file name, so a second picture with the same name replaces the
    // first.
    auto target = m_device.photoLibraryFolder() / source.filename();
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
    // Permissions are set only after a successful copy; a failure in either step reaches the one
    // error below.
    if (!error)
        std::filesystem::permissions(
            target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
    if (error)
        throw DriverError("Cannot copy " + TerminalText::quoted(source.string()) +
                          " into the photo library: " + error.message());
}

void CommandRunner::writeDefault(const std::string& key, const std::string& json) {
    auto& defaults = foundation::UserDefaults::standard();
    // Malformed JSON makes nlohmann::json::parse throw its own exception, which leaves run as it
    // is rather than as a DriverError.
    defaults.setObject(key, nlohmann::json::parse(json));
    if (!defaults.synchronize())
        throw DriverError("Cannot write the user default " + TerminalText::quoted(key));
}

void CommandRunner::moveDevice(const std::string& latitude, const std::string& longitude) {
    // Both coordinates pass through number, so unparsable text becomes 0.
    m_device.positionSource()->setLocation(number(latitude), number(longitude));
    m_device.settle();
}

void CommandRunner::shake() {
    recorder::Recorder::deviceDidShake();
    m_device.settle();
}

void CommandRunner::record(const ScriptCommand& command) {
    if (!RecordingFeed::isRecording())
        return;
    // Typed text is replaced by a placeholder, so what was typed never reaches the recording;
    // every other argument is kept as given.
    std::string line = command.name;
    for (const auto& argument : command.arguments)
        line += " " + (command.name == "type" ? std::string("(typed text)") : argument);
    RecordingFeed::inputEvent(line);
    // The screen is captured only when the device has a window.
    if (auto window = m_device.window())
        RecordingFeed::screen(*window);
}

} // namespace device
