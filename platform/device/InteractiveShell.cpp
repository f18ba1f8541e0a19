/*
 * Drives the application from a terminal. run() starts it through the host, and start() prints the
 * screen and schedules a repeating timer on the device's loop that polls the line source. Each
 * poll queues the completed lines and handles them in order: each is parsed, kept in history
 * unless it types into a secure field, run, and followed by its output or the screen. "quit",
 * "launch" or the end of input cancel the timer and quit the application, and run() starts it
 * again after "launch".
 */
#include "device/InteractiveShell.h"

#include "device/ApplicationHost.h"
#include "device/CommandRunner.h"
#include "device/Device.h"
#include "device/Driver.h"
#include "device/LineSource.h"
#include "device/ScriptParser.h"
#include "device/ScriptSyntaxError.h"

namespace device {

InteractiveShell::InteractiveShell(ApplicationHost& host, Device& device, CommandRunner& runner,
                                   LineSource& input, std::ostream& out, bool echo)
    : m_host(host), m_device(device), m_runner(runner), m_input(input), m_out(out), m_echo(echo) {}

void InteractiveShell::run() {
    // Each pass is one run of the application; finish(true) sets m_relaunch so the loop starts
    // another.
    do {
        m_relaunch = false;
        m_host.runApplication([this] { start(); });
    } while (m_relaunch);
}

void InteractiveShell::start() {
    m_input.beginOutput();
    printScreen();
    m_input.endOutput();
    // The first poll comes one interval after start, then one every PollInterval seconds.
    m_timer = m_device.runLoop().schedule(
        PollInterval, [this] { poll(); }, PollInterval);
}

void InteractiveShell::poll() {
    // A command runs the loop while it settles, and this timer with it: one command at a time.
    if (m_busy)
        return;
    m_busy = true;
    pollLines();
    m_busy = false;
}

void InteractiveShell::pollLines() {
    for (auto& line : m_input.takeLines())
        m_pending.push_back(std::move(line));
    // Lines after a launch wait in m_pending for the application's next run.
    while (!m_pending.empty()) {
        auto line = std::move(m_pending.front());
        m_pending.pop_front();
        m_input.beginOutput();
        // Output is written between beginOutput and endOutput so a line editor can take its prompt
        // away and show it again.
        bool goOn = handle(line);
        m_out.flush();
        m_input.endOutput();
        // After "quit" or "launch" the remaining lines stay queued.
        if (!goOn)
            return;
    }
    // The end of input is acted on only once every queued line has run.
    if (m_input.atEnd())
        finish(false);
}

bool InteractiveShell::handle(const std::string& line) {
    if (m_echo)
        m_out << Prompt << line << "\n";
    // While a password is being typed, only lines that are plainly other commands go to the history.
    bool secure = m_device.driver().isEditingSecureText();
    std::optional<ScriptCommand> command;
    try {
        command = ScriptParser::parseLine(line, 1);
    } catch (const ScriptSyntaxError& error) {
        if (!secure)
            m_input.remember(line);
        // Only the first word is checked, so "help foo" also prints the help.
        auto trimmed = line.substr(0, line.find_first_of(" \t"));
        if (trimmed == "help" || trimmed == "?") {
            printHelp();
            return true;
        }
        // The line number means nothing on a terminal.
        std::string message = error.what();
        // Keeps what follows the first ": " of the parser's message, dropping the line-number
        // prefix.
        m_out << message.substr(message.find(": ") + 2) << " (help lists the commands)\n";
        return true;
    }
    if (!command)
        return true;
    // Under a secure field only a "type" line is kept out of history; any other command is
    // remembered.
    if (!secure || command->name != "type")
        m_input.remember(line);
    if (command->name == "quit" || command->name == "launch") {
        finish(command->name == "launch");
        return false;
    }
    try {
        auto output = m_runner.run(*command);
        // A command with output of its own prints that instead of the screen.
        if (!output.empty()) {
            m_out << output;
            return true;
        }
    } catch (const std::exception& error) {
        // Adds a line end only when the message lacks one, so no blank line follows.
        m_out << error.what() << (std::string(error.what()).ends_with('\n') ? "" : "\n");
        return true;
    }
    printScreen();
    return true;
}

void InteractiveShell::printScreen() {
    try {
        m_out << "--\n" << m_device.driver().describeScreen();
    } catch (const std::exception& error) {
        m_out << error.what() << "\n";
    }
    m_out.flush();
}

void InteractiveShell::printHelp() {
    m_out << "Commands:";
    for (const auto& name : ScriptParser::commandNames())
        m_out << " " << name;
    m_out << "\nTEXT is the rest of the line or a \"quoted\" text; #name finds a view by its outlet name.\n";
}

void InteractiveShell::finish(bool relaunch) {
    m_relaunch = relaunch;
    // The timer is cancelled so no poll runs while the application quits.
    m_device.runLoop().cancel(m_timer);
    m_timer = 0;
    m_host.quitApplication();
}

} // namespace device
