/*
 * Locates, loads, creates and writes the settings file, and turns each problem into a line of text
 * instead of an exception. loadOrCreate() creates the file from Settings::generated() when none
 * exists; otherwise it reads and parses it. A damaged file leaves the default settings and is not
 * rewritten. After any read, reportMalformed() adds one line for each service value of the wrong
 * form, naming the setting and the service that will refuse it.
 */
#include "model/SettingsFile.h"

#include "foundation/AtomicFile.h"
#include "foundation/Format.h"
#include "foundation/JsonReader.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Maps a setting name to the service named in its problem line; both backend keys fall through to
// the backend.
std::string serviceOf(const std::string& settingName) {
    if (settingName == Settings::recorderTokenName)
        return "the recorder";
    if (settingName == Settings::placesKeyName)
        return "the places service";
    return "the backend";
}

void reportMalformed(const Settings& settings, const std::filesystem::path& file,
                     std::vector<std::string>& problems) {
    for (const auto& name : settings.malformedSettingNames()) {
        problems.push_back(foundation::format("Setting \"%@\" in %@ does not have the expected form; %@ will "
                                              "refuse requests.",
                                              name, file.string(), serviceOf(name)));
    }
}

// The generated settings are returned even when the write fails, so this run still has well-formed
// values; created tells whether they reached the disk.
Settings createFile(const std::filesystem::path& file, std::vector<std::string>& problems, bool& created) {
    Settings settings = Settings::generated();
    std::string error;
    created = SettingsFile::write(file, settings, error);
    if (!created) {
        problems.push_back(
            foundation::format("The settings file %@ could not be written (%@); new values are "
                               "used for this run only.",
                               file.string(), error));
    }
    return settings;
}

} // namespace

std::filesystem::path SettingsFile::defaultPath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    // An empty or relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules say;
    // without HOME the folder is ./.config under the working directory.
    if (configHome && *configHome && std::filesystem::path(configHome).is_absolute()) {
        folder = configHome;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::filesystem::path(home && *home ? home : ".") / ".config";
    }
    return folder / "tavrin" / "settings.json";
}

SettingsFile::Loaded SettingsFile::loadOrCreate(const std::filesystem::path& file) {
    Loaded loaded;
    std::error_code error;
    // Creates only when the check succeeds and finds nothing. If exists() itself fails, the file
    // is read and its failure reported, so an existing file is never overwritten.
    if (!std::filesystem::exists(file, error) && !error) {
        loaded.settings = createFile(file, loaded.problems, loaded.created);
        return loaded;
    }

    // A stream that fails to open leaves the text empty; the !stream test below then reports the
    // file as unreadable.
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    auto read = foundation::JsonReader::parse(text.str());
    auto& json = read.value;
    // Tested first, so that excess nesting is reported with the reader's own reason instead of the
    // generic line.
    if (read.problem == foundation::JsonReader::Problem::TooDeep) {
        loaded.problems.push_back(foundation::format("The settings file %@ %@; it is left as it is.",
                                                     file.string(), read.whyNot()));
    } else if (!stream || !read.ok() || !json.is_object()) {
        loaded.problems.push_back(foundation::format(
            "The settings file %@ could not be read as a JSON object; it is left as it is.", file.string()));
    } else {
        std::vector<std::string> unusable;
        // Relative places paths resolve against the folder that holds the settings file.
        loaded.settings = Settings::fromJson(json, file.parent_path(), unusable);
        for (const auto& name : unusable) {
            loaded.problems.push_back(foundation::format(
                "Setting \"%@\" in %@ cannot be used; its default is used instead.", name, file.string()));
        }
    }
    // Runs for damaged files too, where the default empty service values produce all four lines.
    reportMalformed(loaded.settings, file, loaded.problems);
    return loaded;
}

bool SettingsFile::write(const std::filesystem::path& file, const Settings& settings, std::string& error) {
    // The failure value tests true only when the write failed; on success, error is left
    // untouched.
    if (auto failure = foundation::AtomicFile::write(file, settings.toJson().dump(4) + "\n")) {
        error = failure.message();
        return false;
    }
    return true;
}
