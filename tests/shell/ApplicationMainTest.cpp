/*
 * Calls installSettingsFromArguments the way main would, with a program name put first and the
 * error text collected into a string. It checks which settings file is chosen, that a first run
 * writes one, and what the terminal report names. TearDown installs default Settings again, so one
 * test's settings never reach the next.
 */
#include "shell/ApplicationMain.h"

#include "model/Settings.h"
#include "model/SettingsFile.h"
#include "support/AppTemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

class ApplicationMainTest : public ::testing::Test {
protected:
    void TearDown() override { Settings::setCurrent(Settings()); }

    // argv points into the strings of the by-value arguments vector, which lives until this method
    // returns. The program name goes first because the parser receives argv as main does.
    std::string install(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "tavrin");
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        std::ostringstream errors;
        installSettingsFromArguments(static_cast<int>(argv.size()), argv.data(), errors);
        return errors.str();
    }

    AppTemporaryFolder folder;
};

TEST_F(ApplicationMainTest, AFirstRunCreatesTheNamedSettingsFileAndUsesIt) {
    auto file = folder / "phone" / "settings.json";
    auto report = install({"--device", (folder / "device").string(), "--settings", file.string()});
    EXPECT_NE(report.find("wrote new settings"), std::string::npos) << report;
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(Settings::current().malformedSettingNames().empty());

    // The "--settings=file" form finds the file written above, so this run reports nothing, and
    // its backend id matches the one on disk.
    auto again = install({"--settings=" + file.string()});
    EXPECT_EQ(again, "");
    EXPECT_EQ(Settings::current().backendApplicationId(),
              SettingsFile::loadOrCreate(file).settings.backendApplicationId());
}

// Only the bad key's name appears in the report, never its value or the backend client key. The
// launch still installs the wrong value.
TEST_F(ApplicationMainTest, WrongFormsAreNamedOnTheTerminalAndTheLaunchGoesOn) {
    auto file = folder / "settings.json";
    auto json = Settings::generated().toJson();
    const std::string badKey = "PLAC-too-short";
    json["placesKey"] = badKey;
    std::ofstream(file) << json.dump();

    auto report = install({"--settings", file.string()});
    EXPECT_NE(report.find("\"placesKey\""), std::string::npos) << report;
    EXPECT_EQ(report.find(badKey), std::string::npos) << report;
    EXPECT_EQ(report.find(json["backendClientKey"].get<std::string>()), std::string::npos) << report;
    EXPECT_EQ(Settings::current().placesKey(), badKey);
    EXPECT_EQ(Settings::current().backendClientKey(), json["backendClientKey"].get<std::string>());
}

// "--settings" with no file is reported and falls back to $XDG_CONFIG_HOME/tavrin/settings.json.
// Only EXPECTs are used, so the variable is always put back afterwards.
TEST_F(ApplicationMainTest, WithoutSettingsArgumentTheConfigurationFolderIsUsed) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    std::string savedValue = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    auto report = install({"--settings"});
    EXPECT_NE(report.find("--settings needs a file"), std::string::npos) << report;
    EXPECT_TRUE(std::filesystem::exists(folder / "tavrin" / "settings.json"));
    if (saved)
        ::setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
