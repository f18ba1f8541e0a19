/*
 * Drives a parsed script through two nested loops that share one cursor, m_next, and one failure
 * slot, m_failure. run walks the commands outside the application. A launch hands the host
 * runWhileLaunched as the work to run on the application's loop, and that loop consumes commands
 * until quit, another launch, the end or a failure. run then continues from wherever the cursor
 * was left, so a later launch starts the application again. The first failure stops both loops and
 * becomes the one error line.
 */
#include "device/ScriptSession.h"

#include "device/ApplicationHost.h"
#include "device/CommandRunner.h"
#include "device/DriverError.h"

namespace device {

ScriptSession::ScriptSession(ApplicationHost& host, CommandRunner& runner,
                             std::vector<ScriptCommand> commands, std::ostream& out)
    : m_host(host), m_runner(runner), m_commands(std::move(commands)), m_out(out) {}

int ScriptSession::run(std::ostream& errors) {
    while (m_next < m_commands.size() && !m_failure) {
        // The cursor moves before the command runs, so no command is revisited; a quit met outside
        // a launch is simply skipped.
        const auto& command = m_commands[m_next++];
        if (command.name == "launch")
            launch(command);
        else if (command.name != "quit")
            runCommand(command);
    }
    if (!m_failure)
        return 0;
    // A newline is added only when the message lacks one, so an error text already ending in \n is
    // not doubled.
    errors << *m_failure << (m_failure->ends_with('\n') ? "" : "\n");
    return 1;
}

void ScriptSession::launch(const ScriptCommand& command) {
    try {
        m_host.runApplication([this] { runWhileLaunched(); });
    } catch (const std::exception& error) {
        // Keeps a failure that runCommand already recorded inside the launched run, so the error
        // names that command's line rather than the launch line.
        if (!m_failure)
            m_failure = "line " + std::to_string(command.line) + ": the application failed: " + error.what();
    }
}

void ScriptSession::runWhileLaunched() {
    while (m_next < m_commands.size() && !m_failure) {
        // The cursor moves only after this check, so a launch is left unconsumed for run's loop to
        // meet and start again.
        const auto& command = m_commands[m_next];
        // Another launch starts the application afresh: this run ends first.
        if (command.name == "launch")
            break;
        ++m_next;
        if (command.name == "quit")
            break;
        runCommand(command);
    }
    // Reached on every way out of the loop, including after a failure, so the application is asked
    // to quit before run reports.
    m_host.quitApplication();
}

bool ScriptSession::runCommand(const ScriptCommand& command) {
    try {
        m_out << m_runner.run(command);
        return true;
    } catch (const DriverError& error) {
        // A DriverError's message is shown as it stands; any other exception is reported as a
        // failure of the application.
        m_failure = "line " + std::to_string(command.line) + ": " + error.what();
    } catch (const std::exception& error) {
        // The application itself failed (a missing interface file, a bad resource ...).
        m_failure = "line " + std::to_string(command.line) + ": the application failed: " + error.what();
    }
    return false;
}

} // namespace device
