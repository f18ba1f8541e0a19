#pragma once

#include "device/LineSource.h"

#include <filesystem>
#include <string>

namespace device {

// Lines typed on the terminal with readline's line editing and a history of the lines the shell
// remembered kept in a file between runs, read character by character as they arrive so that the main loop
// never waits for the user. One at a time: readline's state is global.
class TerminalLineSource final : public LineSource {
public:
    TerminalLineSource(std::string prompt, std::filesystem::path historyFile);
    ~TerminalLineSource() override;
    TerminalLineSource(const TerminalLineSource&) = delete;
    TerminalLineSource& operator=(const TerminalLineSource&) = delete;

    std::vector<std::string> takeLines() override;
    bool atEnd() const override { return m_ended; }
    void remember(const std::string& line) override;
    void beginOutput() override;
    void endOutput() override;

private:
    static void lineCompleted(char* line);

    std::string m_prompt;
    std::filesystem::path m_historyFile;
    std::vector<std::string> m_lines;
    bool m_ended = false;
};

} // namespace device
