/*
 * Turns the command line into this run's settings, registers the named classes and starts the
 * event loop with the delegate's class name. The settings come first, so Settings::current()
 * already holds them when the delegate reads it at launch.
 */
#include "shell/ApplicationMain.h"

#include "model/Settings.h"
#include "model/SettingsFile.h"
#include "shell/ApplicationClasses.h"
#include "ui/Application.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The value of "--settings FILE" or "--settings=FILE"; the last one counts.
std::optional<std::filesystem::path> settingsArgument(int argc, char** argv, std::ostream& errors) {
    constexpr std::string_view option = "--settings";
    std::optional<std::filesystem::path> file;
    for (int i = 1; i < argc; ++i) {
        // A null argument is read as empty, so it matches neither form of the option.
        std::string_view argument = argv[i] ? argv[i] : "";
        if (argument == option) {
            // A trailing "--settings" with no file after it only warns, and any file an earlier
            // option gave stays.
            if (i + 1 < argc && argv[i + 1]) {
                file = argv[++i];
            } else {
                errors << "tavrin: --settings needs a file; the default settings file is used.\n";
            }
        } else if (argument.starts_with(option) && argument.substr(option.size()).starts_with('=')) {
            // Example: "--settings=a.json" passes both tests and yields "a.json"; "--settingsX"
            // fails the '=' test and is ignored.
            file = std::string(argument.substr(option.size() + 1));
        }
    }
    return file;
}

} // namespace

void installSettingsFromArguments(int argc, char** argv, std::ostream& errors) {
    // Without the option, the default path is loaded or created.
    auto file = settingsArgument(argc, argv, errors).value_or(SettingsFile::defaultPath());
    auto loaded = SettingsFile::loadOrCreate(file);
    if (loaded.created)
        errors << "tavrin: wrote new settings to " << file.string() << "\n";
    for (const auto& problem : loaded.problems)
        errors << "tavrin: " << problem << "\n";
    Settings::setCurrent(loaded.settings);
}

int tavrinApplicationMain(int argc, char** argv) {
    installSettingsFromArguments(argc, argv, std::cerr);
    registerApplicationClasses();
    return ui::applicationMain(argc, argv, "AppDelegate");
}
