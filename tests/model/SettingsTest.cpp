/*
 * Tests the form checks of the four service values, freshly generated settings, and the settings
 * file loader. When the file exists, loadOrCreate uses each value of the right form and names the
 * rest. When the file is missing, it generates values and writes them. Its result tells whether it
 * created the file, lists readable problems and carries the settings for this run. Problem reports
 * name keys but never repeat values, a damaged file is left as it is, and the default path follows
 * XDG_CONFIG_HOME, falling back to HOME.
 */
#include "model/Settings.h"
#include "model/SettingsFile.h"

#include "support/AppTemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Reads the whole file as text, so tests can compare it byte for byte with what they wrote.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Ends each problem line with a newline, so a failed expectation prints the whole report and a
// search can cover every line.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// Each value is built to the form one check accepts. There are two 40-character values of letters
// or digits, a 17-character token of letters and digits, and a 39-character value starting "PLAC"
// followed by letters, digits and '-'.
const std::string validId(40, 'a');
const std::string validKey = "0123456789ABCDEFGHIJ0123456789abcdefghij";
const std::string validToken = "abcDEF12345678901";
const std::string validPlacesKey = "PLAC" + std::string(30, 'x') + "-0-9Z";

TEST(SettingsFormTest, ServiceValuesMustHaveTheirForm) {
    struct Case {
        std::string value;
        bool backend;
        bool recorder;
        bool places;
    };
    // Each case lists which of the three checks accepts it, and the near misses mark the bounds. A
    // backend value needs exactly 40 letters or digits, so 39, 41, a trailing '-', a space or a
    // two-byte letter fails. A '_' spoils the 17-character token form. The places form needs an
    // upper-case "PLAC", 39 characters in all and only letters, digits or '-' after it, which is
    // why 35 dashes still pass.
    std::vector<Case> cases = {
        {validId, true, false, false},
        {validKey, true, false, false},
        {validToken, false, true, false},
        {validPlacesKey, false, false, true},
        {"", false, false, false},
        {std::string(39, 'a'), false, false, false},
        {std::string(41, 'a'), false, false, false},
        {std::string(39, 'a') + "-", false, false, false},
        {std::string(39, 'a') + " ", false, false, false},
        {std::string(38, 'a') + "\xC3\xA9", false, false, false},
        {std::string(16, 'a') + "_", false, false, false},
        {"plac" + std::string(35, 'x'), false, false, false},
        {"PLAC" + std::string(34, 'x'), false, false, false},
        {"PLAC" + std::string(34, 'x') + "_", false, false, false},
        {"PLAC" + std::string(35, '-'), false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Settings::isBackendKeyForm(c.value), c.backend) << c.value;
        EXPECT_EQ(Settings::isRecorderTokenForm(c.value), c.recorder) << c.value;
        EXPECT_EQ(Settings::isPlacesKeyForm(c.value), c.places) << c.value;
    }
}

TEST(SettingsFormTest, GeneratedValuesHaveTheRightFormsAndAreFresh) {
    // Two calls must give different identifiers and places keys, and the identifier must differ
    // from the client key. No data file is set, and the reference point is the campus default.
    auto first = Settings::generated();
    auto second = Settings::generated();
    EXPECT_TRUE(first.malformedSettingNames().empty());
    EXPECT_TRUE(second.malformedSettingNames().empty());
    EXPECT_NE(first.backendApplicationId(), second.backendApplicationId());
    EXPECT_NE(first.backendApplicationId(), first.backendClientKey());
    EXPECT_NE(first.placesKey(), second.placesKey());
    EXPECT_EQ(first.referencePoint(), Settings::campus);
    EXPECT_TRUE(first.placesDataFile().empty());
}

TEST(SettingsFormTest, DefaultsNameEveryServiceSetting) {
    // Default-constructed settings have none of the four service values in form, so every name is
    // reported, in this fixed order.
    EXPECT_EQ(
        Settings().malformedSettingNames(),
        (std::vector<std::string>{"backendApplicationId", "backendClientKey", "recorderToken", "placesKey"}));
}

class SettingsFileTest : public ::testing::Test {
protected:
    AppTemporaryFolder folder;
    // The file sits two folders below the temporary folder, neither of which exists yet, so
    // loadOrCreate must make both.
    std::filesystem::path file = folder / "config" / "tavrin" / "settings.json";
};

TEST_F(SettingsFileTest, FirstRunWritesFreshValuesReadableOnlyByTheOwner) {
    auto loaded = SettingsFile::loadOrCreate(file);
    EXPECT_TRUE(loaded.created);
    EXPECT_TRUE(loaded.problems.empty()) << joined(loaded.problems);
    EXPECT_TRUE(loaded.settings.malformedSettingNames().empty());

    // Value-initialised, so every field starts at zero before stat fills it.
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // Only the owner may read and write the file, and both folders it made are owner-only too, at
    // 0700.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    for (const auto& made : {file.parent_path(), file.parent_path().parent_path()}) {
        ASSERT_EQ(::stat(made.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u) << made;
    }
    // Exactly one entry remains in the settings folder: the file itself, with nothing else left
    // behind by the write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1)
        << "no temporary file is left";

    // A second load finds the file, creates nothing, and returns the same values written on the
    // first run.
    auto again = SettingsFile::loadOrCreate(file);
    EXPECT_FALSE(again.created);
    EXPECT_TRUE(again.problems.empty()) << joined(again.problems);
    EXPECT_EQ(again.settings.backendApplicationId(), loaded.settings.backendApplicationId());
    EXPECT_EQ(again.settings.backendClientKey(), loaded.settings.backendClientKey());
    EXPECT_EQ(again.settings.recorderToken(), loaded.settings.recorderToken());
    EXPECT_EQ(again.settings.placesKey(), loaded.settings.placesKey());
    EXPECT_EQ(again.settings.referencePoint(), Settings::campus);
}

TEST_F(SettingsFileTest, AValueOfTheWrongFormIsNamedButNeverShown) {
    std::filesystem::create_directories(file.parent_path());
    const std::string secretLookingValue = "SECRETVALUE0123456789";
    // The client key is text of the wrong form and the recorder token is a number, while the other
    // two values are valid.
    writeFile(file, nlohmann::json{{"backendApplicationId", validId},
                                   {"backendClientKey", secretLookingValue},
                                   {"recorderToken", 12345},
                                   {"placesKey", validPlacesKey}}
                        .dump());

    auto loaded = SettingsFile::loadOrCreate(file);
    EXPECT_FALSE(loaded.created);
    // Only the two bad names are reported, in the settings' fixed order.
    EXPECT_EQ(loaded.settings.malformedSettingNames(),
              (std::vector<std::string>{"backendClientKey", "recorderToken"}));
    auto report = joined(loaded.problems);
    EXPECT_NE(report.find("\"backendClientKey\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"recorderToken\""), std::string::npos) << report;
    // The report quotes each bad key but contains neither the bad value nor any good one, and it
    // does not mention the valid places key.
    EXPECT_EQ(report.find(secretLookingValue), std::string::npos) << report;
    EXPECT_EQ(report.find(validId), std::string::npos) << report;
    EXPECT_EQ(report.find("placesKey"), std::string::npos) << report;
    // The good values are used; the file is not rewritten.
    EXPECT_EQ(loaded.settings.backendApplicationId(), validId);
    EXPECT_EQ(loaded.settings.placesKey(), validPlacesKey);
    // The file still holds the bad value, so loadOrCreate did not rewrite it.
    EXPECT_NE(readFile(file).find(secretLookingValue), std::string::npos);
}

TEST_F(SettingsFileTest, ADamagedOrTooDeepFileIsLeftAsItIsAndSaysWhy) {
    struct Case {
        std::string text;
        std::string problem;
    };
    const std::string start = "{\"backendApplicationId\": \"" + validId + "\", ";
    // One case ends partway through the object. The other is complete but nests 100,000 arrays
    // under an extra key. Each must fail with its own reason.
    const Case cases[] = {
        {start, "could not be read"},
        {start + "\"extra\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}",
         "nests values deeper than 64; it is left as it is."},
    };
    std::filesystem::create_directories(file.parent_path());
    for (const auto& c : cases) {
        writeFile(file, c.text);
        auto loaded = SettingsFile::loadOrCreate(file);
        EXPECT_FALSE(loaded.created);
        // The file is left byte for byte as written. Since nothing in it is used, all four names
        // are reported, even the valid identifier at its start, and the report never shows that
        // identifier.
        EXPECT_EQ(readFile(file), c.text);
        EXPECT_EQ(loaded.settings.malformedSettingNames().size(), 4u);
        auto report = joined(loaded.problems);
        EXPECT_NE(report.find(c.problem), std::string::npos) << report;
        EXPECT_EQ(report.find(validId), std::string::npos) << report;
    }
}

TEST_F(SettingsFileTest, PlacesFileAndReferencePointAreRead) {
    std::filesystem::create_directories(file.parent_path());
    auto json = Settings::generated().toJson();
    json["placesDataFile"] = "places/other.json";
    json["referencePoint"] = {{"latitude", 10.5}, {"longitude", -20.25}};
    writeFile(file, json.dump());

    auto loaded = SettingsFile::loadOrCreate(file);
    EXPECT_TRUE(loaded.problems.empty()) << joined(loaded.problems);
    // A relative data file is resolved against the settings file's own folder, and the reference
    // point is read from its latitude and longitude.
    EXPECT_EQ(loaded.settings.placesDataFile(), file.parent_path() / "places/other.json");
    EXPECT_EQ(loaded.settings.referencePoint(), (location::Position{10.5, -20.25}));
}

TEST_F(SettingsFileTest, UnusablePlacesFileOrReferencePointKeepsTheDefault) {
    std::filesystem::create_directories(file.parent_path());
    auto json = Settings::generated().toJson();
    // A number is not a path and a latitude of 95 is out of range, so both keep their defaults and
    // both are named in the report.
    json["placesDataFile"] = 3;
    json["referencePoint"] = {{"latitude", 95}, {"longitude", 0}};
    writeFile(file, json.dump());

    auto loaded = SettingsFile::loadOrCreate(file);
    EXPECT_TRUE(loaded.settings.placesDataFile().empty());
    EXPECT_EQ(loaded.settings.referencePoint(), Settings::campus);
    auto report = joined(loaded.problems);
    EXPECT_NE(report.find("\"placesDataFile\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"referencePoint\""), std::string::npos) << report;
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenStillGivesValuesForThisRun) {
    // A plain file named "blocker" stands where a folder must be made, so writing the settings
    // fails.
    writeFile(folder / "blocker", "not a folder");
    auto loaded = SettingsFile::loadOrCreate(folder / "blocker" / "settings.json");
    EXPECT_FALSE(loaded.created);
    // Full generated values are still returned for this run. created stays false, and the one
    // problem says the file could not be written.
    EXPECT_TRUE(loaded.settings.malformedSettingNames().empty());
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_NE(loaded.problems[0].find("could not be written"), std::string::npos);
}

TEST(SettingsDefaultPathTest, FollowsTheConfigurationFolder) {
    // setenv may invalidate the pointer getenv returned, so the value is copied before the
    // variable is changed.
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    std::string saved = savedConfig ? savedConfig : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/conf", 1);
    EXPECT_EQ(SettingsFile::defaultPath(), std::filesystem::path("/tmp/conf/tavrin/settings.json"));
    ::unsetenv("XDG_CONFIG_HOME");
    // With XDG_CONFIG_HOME unset, the path falls under HOME's .config folder. The test expects "."
    // in place of a missing HOME.
    auto home = std::filesystem::path(std::getenv("HOME") ? std::getenv("HOME") : ".");
    EXPECT_EQ(SettingsFile::defaultPath(), home / ".config/tavrin/settings.json");
    // Puts back the caller's XDG_CONFIG_HOME. If it was unset beforehand, it stays unset.
    if (savedConfig)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

} // namespace
