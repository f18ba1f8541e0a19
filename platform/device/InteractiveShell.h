#pragma once

#include "foundation/RunLoop.h"

#include <deque>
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
    // `echo`: write each command before its output, for input that does not show itself (a pipe).
    InteractiveShell(ApplicationHost& host, Device& device, CommandRunner& runner, LineSource& input,
                     std::ostream& out, bool echo = false);

    // Returns when the user quits or the input ends.
    void run();

    // How often the input is looked at while the application runs.
    static constexpr double PollInterval = 0.02;
    static constexpr char Prompt[] = "tavrin> ";

private:
    void start();
    void poll();
    void pollLines();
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
    bool m_echo;
    std::deque<std::string> m_pending;
    bool m_relaunch = false;
    bool m_busy = false;
};

} // namespace device
