#pragma once

#include "device/ScriptCommand.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace device {

class ApplicationHost;
class CommandRunner;

// Runs a parsed script: the commands before `launch` prepare the phone, `launch` starts the
// application and the commands after it run on its loop, `quit` ends it (a later `launch` starts it
// again). Stops at the first command that fails.
class ScriptSession {
public:
    ScriptSession(ApplicationHost& host, CommandRunner& runner, std::vector<ScriptCommand> commands,
                  std::ostream& out);

    // 0 when every command did what it said; 1 after writing "line N: ..." for the first that did not.
    int run(std::ostream& errors);

private:
    void launch(const ScriptCommand& command);
    void runWhileLaunched();
    bool runCommand(const ScriptCommand& command);

    ApplicationHost& m_host;
    CommandRunner& m_runner;
    std::vector<ScriptCommand> m_commands;
    std::ostream& m_out;
    std::size_t m_next = 0;
    std::optional<std::string> m_failure;
};

} // namespace device
