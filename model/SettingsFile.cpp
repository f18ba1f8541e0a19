#include "model/SettingsFile.h"

#include "foundation/Format.h"
#include "foundation/JsonReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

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

bool writeAll(int descriptor, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        auto written = ::write(descriptor, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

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
    if (!std::filesystem::exists(file, error) && !error) {
        loaded.settings = createFile(file, loaded.problems, loaded.created);
        return loaded;
    }

    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    auto read = foundation::JsonReader::parse(text.str());
    auto& json = read.value;
    if (read.problem == foundation::JsonReader::Problem::TooDeep) {
        loaded.problems.push_back(foundation::format("The settings file %@ %@; it is left as it is.",
                                                     file.string(), read.whyNot()));
    } else if (!stream || !read.ok() || !json.is_object()) {
        loaded.problems.push_back(foundation::format(
            "The settings file %@ could not be read as a JSON object; it is left as it is.", file.string()));
    } else {
        std::vector<std::string> unusable;
        loaded.settings = Settings::fromJson(json, file.parent_path(), unusable);
        for (const auto& name : unusable) {
            loaded.problems.push_back(foundation::format(
                "Setting \"%@\" in %@ cannot be used; its default is used instead.", name, file.string()));
        }
    }
    reportMalformed(loaded.settings, file, loaded.problems);
    return loaded;
}

bool SettingsFile::write(const std::filesystem::path& file, const Settings& settings, std::string& error) {
    std::error_code folderError;
    auto folder = file.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, folderError);
        if (folderError) {
            error = folderError.message();
            return false;
        }
    }
    auto temporary = file;
    temporary += ".tmp";
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    // An old temporary file keeps its mode through O_CREAT; make sure it is the owner's only.
    bool ok = ::fchmod(descriptor, S_IRUSR | S_IWUSR) == 0 &&
              writeAll(descriptor, settings.toJson().dump(4) + "\n") && ::fsync(descriptor) == 0;
    if (!ok)
        error = std::strerror(errno);
    ::close(descriptor);
    if (ok && std::rename(temporary.c_str(), file.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok)
        std::filesystem::remove(temporary, folderError);
    return ok;
}
