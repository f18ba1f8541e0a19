// The terminal shell keeps the commands a student types in a history file between runs, but never what
// is typed into a password field. The program runs here as at a terminal: its standard input is a
// pseudo-terminal, so the line editor and its history file are the real ones, under a temporary HOME.

#include "shell/ApplicationMain.h"
#include "support/AppTemporaryFolder.h"

#include "device/Program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Sets an environment variable (or removes it) for the life of the object.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentValue() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Standard input on a fresh pseudo-terminal for the life of the object: what is typed at its other
// end arrives as from a keyboard. Standard output goes nowhere meanwhile, since the line editor draws
// its prompt and echo there and nobody reads them.
class TerminalInput {
public:
    TerminalInput() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        int terminal = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
        int nowhere = ::open("/dev/null", O_WRONLY);
        if (terminal < 0 || nowhere < 0)
            return;
        std::fflush(stdout);
        m_savedIn = ::dup(STDIN_FILENO);
        m_savedOut = ::dup(STDOUT_FILENO);
        ::dup2(terminal, STDIN_FILENO);
        ::dup2(nowhere, STDOUT_FILENO);
        ::close(terminal);
        ::close(nowhere);
    }
    ~TerminalInput() {
        std::fflush(stdout);
        if (m_savedIn >= 0) {
            ::dup2(m_savedIn, STDIN_FILENO);
            ::close(m_savedIn);
        }
        if (m_savedOut >= 0) {
            ::dup2(m_savedOut, STDOUT_FILENO);
            ::close(m_savedOut);
        }
        std::clearerr(stdin);
        if (m_master >= 0)
            ::close(m_master);
    }
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

    bool isReady() const { return m_savedIn >= 0 && ::isatty(STDIN_FILENO); }
    bool type(const std::string& text) {
        return ::write(m_master, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

private:
    int m_master = -1;
    int m_savedIn = -1;
    int m_savedOut = -1;
};

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream input(file);
    for (std::string line; std::getline(input, line);)
        lines.push_back(line);
    return lines;
}

TEST(TerminalHistoryTest, WhatIsTypedIntoAPasswordFieldNeverReachesTheHistory) {
    AppTemporaryFolder folder;
    EnvironmentValue home("HOME", (folder / "home").c_str());
    EnvironmentValue dataHome("XDG_DATA_HOME", nullptr);
    std::ostringstream out, errors;
    {
        TerminalInput terminal;
        ASSERT_TRUE(terminal.isReady()) << "no pseudo-terminal";
        // On the sign-in screen: a user name into the plain field, a password into the secure one, then
        // the plain field again.
        ASSERT_TRUE(terminal.type("tap #usernameTextField\n"
                                  "type zara.k\n"
                                  "tap #passwordTextField\n"
                                  "type hunter2\n"
                                  "tap #usernameTextField\n"
                                  "type .m\n"
                                  "quit\n"));
        std::vector<std::string> arguments{"tavrin",     "--no-window",
                                           "--device",   (folder / "device").string(),
                                           "--backend",  (folder / "store.sqlite").string(),
                                           "--settings", (folder / "settings.json").string()};
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        EXPECT_EQ(device::Program::run(static_cast<int>(arguments.size()), argv.data(), tavrinApplicationMain,
                                       device::Program::Streams{STDIN_FILENO, out, errors}),
                  0);
    }
    // The commands ran: the password field holds seven characters, shown only as dots.
    EXPECT_NE(out.str().find("field: zara.k.m"), std::string::npos) << out.str() << errors.str();
    EXPECT_NE(out.str().find("\u2022\u2022\u2022\u2022\u2022\u2022\u2022"), std::string::npos) << out.str();

    auto history = folder / "home" / ".local" / "share" / "tavrin" / "history";
    ASSERT_TRUE(std::filesystem::exists(history));
    EXPECT_EQ(linesOf(history),
              (std::vector<std::string>{"tap #usernameTextField", "type zara.k", "tap #passwordTextField",
                                        "tap #usernameTextField", "type .m", "quit"}));
}

} // namespace
