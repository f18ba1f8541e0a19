#include "device/TerminalLineSource.h"

#include "device/ScriptParser.h"
#include "foundation/OwnerOnlyFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace device {

namespace {

// readline calls back a plain function; this is the source it feeds.
TerminalLineSource*& activeSource() {
    static TerminalLineSource* source = nullptr;
    return source;
}

constexpr int HistoryLength = 1000;

// Tab completes the command names.
char* completeCommand(const char* text, int state) {
    static std::size_t next = 0;
    if (state == 0)
        next = 0;
    const auto& names = ScriptParser::commandNames();
    std::string_view prefix(text);
    while (next < names.size()) {
        const auto& name = names[next++];
        if (name.starts_with(prefix))
            return strdup(name.c_str());
    }
    return nullptr;
}

} // namespace

TerminalLineSource::TerminalLineSource(std::string prompt, std::filesystem::path historyFile)
    : m_prompt(std::move(prompt)), m_historyFile(std::move(historyFile)) {
    activeSource() = this;
    using_history();
    stifle_history(HistoryLength);
    read_history(m_historyFile.c_str());
    rl_completion_entry_function = completeCommand;
    rl_callback_handler_install(m_prompt.c_str(), &TerminalLineSource::lineCompleted);
}

TerminalLineSource::~TerminalLineSource() {
    if (!m_ended) {
        // Leaves the terminal on an empty line rather than after a prompt nobody answers.
        rl_save_prompt();
        rl_replace_line("", 0);
        rl_redisplay();
        rl_restore_prompt();
    }
    rl_callback_handler_remove();
    foundation::OwnerOnlyFolder::create(m_historyFile.parent_path());
    write_history(m_historyFile.c_str());
    if (activeSource() == this)
        activeSource() = nullptr;
}

void TerminalLineSource::lineCompleted(char* line) {
    auto* source = activeSource();
    if (!source) {
        std::free(line);
        return;
    }
    if (!line) {
        source->m_ended = true;
        // Ctrl-D leaves the prompt on its line; end it.
        std::fputs("\n", stdout);
        rl_callback_handler_remove();
        return;
    }
    std::string text(line);
    std::free(line);
    source->m_lines.push_back(std::move(text));
}

void TerminalLineSource::remember(const std::string& line) {
    if (!line.empty() && (!history_length || line != history_get(history_base + history_length - 1)->line))
        add_history(line.c_str());
    // No entry is the one being edited: otherwise the line editor, when the next line is accepted,
    // "restores" the entry it thinks was recalled to the text it began with, and the history file
    // ends up with empty lines.
    using_history();
}

std::vector<std::string> TerminalLineSource::takeLines() {
    while (!m_ended) {
        pollfd ready{STDIN_FILENO, POLLIN, 0};
        int count = ::poll(&ready, 1, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        rl_callback_read_char();
        // A completed line is handled before more is read, so that its output comes first.
        if (!m_lines.empty())
            break;
    }
    return std::exchange(m_lines, {});
}

void TerminalLineSource::beginOutput() {
    if (m_ended)
        return;
    // The prompt is hidden while the shell writes and comes back below the output.
    rl_save_prompt();
    rl_replace_line("", 0);
    rl_redisplay();
}

void TerminalLineSource::endOutput() {
    if (m_ended)
        return;
    rl_restore_prompt();
    rl_on_new_line();
    rl_redisplay();
}

} // namespace device
