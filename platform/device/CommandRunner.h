#pragma once

#include "device/ScriptCommand.h"
#include "foundation/Log.h"

#include <filesystem>
#include <string>

namespace device {

class Device;

// Carries out one command of the driver language on the device (every command but launch and quit,
// which belong to whoever runs the application). Each command ends with the application settled;
// on the system clock that includes waiting for the animations it started. A command that cannot act
// or an expectation that does not hold throws DriverError naming what was expected and what was seen.
class CommandRunner {
public:
    // Relative photo files are found from `inputFolder` (a script's own folder).
    CommandRunner(Device& device, std::filesystem::path inputFolder);

    // What the command prints (the screen for "screen"), else "".
    std::string run(const ScriptCommand& command);

    // The log lines written since the runner was made, for expect-log.
    const foundation::LogCapture& log() const { return m_log; }

private:
    void expect(const std::string& text) const;
    void expectNot(const std::string& text) const;
    void expectAlert(const std::string& title) const;
    void expectLog(const std::string& text) const;
    void waitSeconds(double seconds);
    void copyPhoto(const std::string& file);
    void writeDefault(const std::string& key, const std::string& json);
    void moveDevice(const std::string& latitude, const std::string& longitude);
    void shake();
    // On the system clock: lets the animations in progress run to their end in real time.
    void finishAnimations();
    void record(const ScriptCommand& command);

    Device& m_device;
    std::filesystem::path m_inputFolder;
    foundation::LogCapture m_log;
};

} // namespace device
