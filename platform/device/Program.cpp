/*
 * Reads the command line, then builds a Program that sets up the simulated device, the backend
 * client, the optional recorder, the position source and the camera, and hands control to one
 * front end. The constructor installs these in order and the destructor takes them down: it
 * terminates a launched device, uninstalls the recorder, resets the client and only then destroys
 * the device. Every front end ends up in runApplication, which posts a task on the device's run
 * loop and then calls the application's entry point, which runs that loop. The posted task starts
 * the window or is what the shell and script sessions use to drive the phone.
 */
#include "device/Program.h"

#include "backend/Client.h"
#include "device/CommandLine.h"
#include "device/CommandRunner.h"
#include "device/DescriptorLineSource.h"
#include "device/Device.h"
#include "device/DevicePositionSource.h"
#include "device/InteractiveShell.h"
#include "device/PhoneWindow.h"
#include "device/ScriptParser.h"
#include "device/ScriptSession.h"
#include "device/ScriptSyntaxError.h"
#include "device/TerminalLineSource.h"
#include "foundation/OwnerOnlyFolder.h"
#include "graphics/Image.h"
#include "recorder/FileRecorder.h"

#include <fstream>
#include <iostream>
#include <unistd.h>

namespace device {

int Program::run(int argc, char** argv, ApplicationEntry entry) {
    return run(argc, argv, std::move(entry), Streams{STDIN_FILENO, std::cout, std::cerr});
}

int Program::run(int argc, char** argv, ApplicationEntry entry, Streams streams) {
    int exitCode = 0;
    // When parsing yields no options, the exit code set by the parser is returned as it is and no
    // device is made.
    auto options = CommandLine::parse(argc, argv, streams.out, streams.errors, exitCode);
    if (!options)
        return exitCode;
    // The program lives inside the try, so its destructor has already torn the device down when
    // the handler prints the error and returns 1.
    try {
        Program program(argc, argv, std::move(entry), std::move(*options), streams);
        return program.run();
    } catch (const std::exception& error) {
        streams.errors << "tavrin: " << error.what() << "\n";
        return 1;
    }
}

Program::Program(int argc, char** argv, ApplicationEntry entry, ProgramOptions options, Streams streams)
    : m_argc(argc), m_argv(argv), m_entry(std::move(entry)), m_options(std::move(options)),
      m_streams(streams) {
    // Scripts run on a manual clock so that they behave the same on every run; people get real time.
    auto clock = m_options.scriptFile ? Device::Clock::Manual : Device::Clock::System;
    m_device = std::make_unique<Device>(m_options.deviceFolder, clock);
    // A bare file name has no parent, and then no folder is created; otherwise the folder exists,
    // owner-only, before the client opens the store in it.
    if (m_options.backendPath.has_parent_path())
        foundation::OwnerOnlyFolder::create(m_options.backendPath.parent_path());
    backend::Client::install(backend::Client::create(m_options.backendPath, m_options.deviceFolder));
    if (m_options.recordFolder)
        recorder::FileRecorder::install(*m_options.recordFolder);
    auto position = m_device->positionSource();
    // Always applied, so without the option the refusal is cleared rather than left as it was.
    position->setAuthorizationRefused(m_options.denyLocation);
    if (m_options.location)
        position->setLocation(m_options.location->latitude, m_options.location->longitude);
    if (m_options.cameraFile) {
        // Read at each shot, so the picture can be changed while the phone runs.
        m_device->setCamera([file = *m_options.cameraFile] { return graphics::Image::fromFile(file); });
    }
}

// Called only for a fully built program, so all of the constructor's installs are in place here.
Program::~Program() {
    if (m_device && m_device->isLaunched())
        m_device->terminate();
    if (m_options.recordFolder)
        recorder::FileRecorder::uninstall();
    backend::Client::reset();
    m_device.reset();
}

// A script is checked first, so a script with a display present still runs on the manual clock
// without a window.
int Program::run() {
    if (m_options.scriptFile)
        return runScript();
    if (m_options.wantsWindow(CommandLine::displayPresent()))
        return runWindow();
    return runShell();
}

// The entry point's own return value is dropped. If the device is not launched by the time the
// loop runs the task, the loop is stopped at once so the entry point returns. Otherwise the device
// settles before whileRunning is called, and settles again after the loop ends.
void Program::runApplication(std::function<void()> whileRunning) {
    auto& loop = m_device->runLoop();
    // Posted first, so it runs on the application's loop as soon as the entry point starts it.
    loop.post([this, whileRunning = std::move(whileRunning)] {
        if (!m_device->isLaunched()) {
            quitApplication();
            return;
        }
        m_device->settle();
        whileRunning();
    });
    m_entry(m_argc, m_argv);
    m_device->settle();
}

void Program::quitApplication() {
    m_device->runLoop().stop();
}

int Program::runScript() {
    const auto& file = *m_options.scriptFile;
    std::vector<ScriptCommand> commands;
    // The runner resolves against the script's own folder, or against the working folder when the
    // script comes from standard input.
    std::filesystem::path folder = std::filesystem::current_path();
    try {
        if (file == "-") {
            commands = ScriptParser::parse(std::cin);
        } else {
            std::ifstream input(file);
            // An unreadable file and a syntax error both return 2 before anything runs on the
            // device.
            if (!input) {
                m_streams.errors << "tavrin: cannot read the script " << file << "\n";
                return 2;
            }
            commands = ScriptParser::parse(input);
            folder = std::filesystem::absolute(file).parent_path();
        }
    } catch (const ScriptSyntaxError& error) {
        m_streams.errors << error.what() << "\n";
        return 2;
    }
    CommandRunner runner(*m_device, folder);
    ScriptSession session(*this, runner, std::move(commands), m_streams.out);
    return session.run(m_streams.errors);
}

int Program::runShell() {
    CommandRunner runner(*m_device, std::filesystem::current_path());
    std::unique_ptr<LineSource> input;
    // At a terminal the shell gets line editing with a history file in the data folder; otherwise
    // lines are read straight from the descriptor, and the shell is told its input is not a
    // terminal.
    bool terminal = ::isatty(m_streams.input);
    if (terminal)
        input = std::make_unique<TerminalLineSource>(InteractiveShell::Prompt,
                                                     CommandLine::dataFolder() / "history");
    else
        input = std::make_unique<DescriptorLineSource>(m_streams.input);
    InteractiveShell shell(*this, *m_device, runner, *input, m_streams.out, !terminal);
    shell.run();
    return 0;
}

int Program::runWindow() {
    std::unique_ptr<PhoneWindow> window;
    try {
        // The window's close action stops the run loop, which ends runApplication.
        window = std::make_unique<PhoneWindow>(*m_device, [this] { quitApplication(); });
    } catch (const std::runtime_error& error) {
        if (m_options.window == ProgramOptions::WindowChoice::Window)
            throw;
        // DISPLAY names a display that cannot be reached: the terminal still works.
        m_streams.errors << "tavrin: " << error.what() << "; using the terminal instead\n";
        return runShell();
    }
    // The lambda holds the window by reference, which stays valid because runApplication returns
    // before this frame ends.
    runApplication([&window] { window->start(); });
    return 0;
}

} // namespace device
