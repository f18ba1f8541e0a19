#pragma once

#include "foundation/RunLoop.h"

#include <ostream>
#include <string>

namespace device {

class ApplicationHost;
class CommandRunner;
class Device;
class LineSource;

// The phone on a terminal: runs the application and, on its loop, takes command lines from the line
// source as they come, runs them and prints the screen as text after each. "launch" starts the
// application again, "quit" or the end of input leaves, "help" lists the commands. A command that
// fails prints why and the shell goes on.
class InteractiveShell {
public:
    InteractiveShell(ApplicationHost& host, Device& device, CommandRunner& runner, LineSource& input,
                     std::ostream& out);

    // Returns when the user quits or the input ends.
    void run();

    // How often the input is looked at while the application runs.
    static constexpr double PollInterval = 0.02;

private:
    void start();
    void poll();
    // False when the shell is done with this run of the application.
    bool handle(const std::string& line);
    void printScreen();
    void printHelp();
    void finish(bool relaunch);

    ApplicationHost& m_host;
    Device& m_device;
    CommandRunner& m_runner;
    LineSource& m_input;
    std::ostream& m_out;
    foundation::RunLoop::TimerId m_timer = 0;
    bool m_relaunch = false;
};

} // namespace device
