#pragma once

#include "device/ApplicationHost.h"
#include "device/ProgramOptions.h"

#include <functional>
#include <iosfwd>
#include <memory>

namespace device {

class Device;

// The tavrin program: the simulated phone's command line runner. It reads the phone's options, sets up
// the device (its folder, clock, position), the backend client on the store and, with --record, the
// user-testing recorder; then runs the application's own entry point under one front end: a script on
// the manual clock, the phone's window where there is a display, else the terminal shell.
class Program final : public ApplicationHost {
public:
    // The application's entry point: it runs the main loop with its delegate and returns the exit status.
    using ApplicationEntry = std::function<int(int argc, char** argv)>;

    // Where the front ends read and write: `input` is a file descriptor (the shell polls it).
    struct Streams {
        int input;
        std::ostream& out;
        std::ostream& errors;
    };

    // The whole program: 0 on success; for a script 1 at the first expectation that does not hold and
    // 2 for a malformed script; 2 for a usage error; 1 when the phone cannot start.
    static int run(int argc, char** argv, ApplicationEntry entry);
    static int run(int argc, char** argv, ApplicationEntry entry, Streams streams);

    Program(int argc, char** argv, ApplicationEntry entry, ProgramOptions options, Streams streams);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    int run();

    void runApplication(std::function<void()> whileRunning) override;
    void quitApplication() override;

    Device& device() { return *m_device; }

private:
    int runScript();
    int runShell();
    int runWindow();

    int m_argc;
    char** m_argv;
    ApplicationEntry m_entry;
    ProgramOptions m_options;
    Streams m_streams;
    std::unique_ptr<Device> m_device;
};

} // namespace device
