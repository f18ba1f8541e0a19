#include "backend/SessionFile.h"

#include "foundation/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace backend {

using nlohmann::json;

std::filesystem::path SessionFile::pathIn(const std::filesystem::path& deviceFolder) {
    return deviceFolder / "backend-session.json";
}

std::optional<SessionFile::Contents> SessionFile::read(const std::filesystem::path& deviceFolder) {
    std::ifstream input(pathIn(deviceFolder), std::ios::binary);
    if (!input)
        return std::nullopt;
    std::stringstream buffer;
    buffer << input.rdbuf();
    auto parsed = json::parse(buffer.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    try {
        Contents contents;
        contents.token = parsed.at("token").get<std::string>();
        auto& user = parsed.at("user");
        contents.user.className = user.at("className").get<std::string>();
        contents.user.objectId = user.at("objectId").get<std::string>();
        contents.user.createdAt = user.at("createdAt").get<double>();
        contents.user.updatedAt = user.at("updatedAt").get<double>();
        auto& values = user.at("values");
        if (!values.is_object())
            return std::nullopt;
        contents.user.setValues(values);
        for (auto& key : parsed.value("unsavedKeys", json::array()))
            contents.unsavedKeys.insert(key.get<std::string>());
        if (contents.token.empty() || contents.user.objectId.empty())
            return std::nullopt;
        return contents;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

static bool writeAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        auto count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return ::fsync(descriptor) == 0;
}

bool SessionFile::write(const std::filesystem::path& deviceFolder, const Contents& contents) {
    json document = {{"token", contents.token},
                     {"user",
                      {{"className", contents.user.className},
                       {"objectId", contents.user.objectId},
                       {"createdAt", contents.user.createdAt},
                       {"updatedAt", contents.user.updatedAt},
                       {"values", contents.user.values()}}},
                     {"unsavedKeys", contents.unsavedKeys}};
    std::error_code ignored;
    std::filesystem::create_directories(deviceFolder, ignored);
    auto target = pathIn(deviceFolder);
    auto temporary = target;
    temporary += ".tmp";
    ::unlink(temporary.c_str());
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        foundation::Log::write("The backend session could not be written to the device folder.");
        return false;
    }
    bool written = writeAll(descriptor, document.dump());
    ::close(descriptor);
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        foundation::Log::write("The backend session could not be written to the device folder.");
        return false;
    }
    return true;
}

void SessionFile::remove(const std::filesystem::path& deviceFolder) {
    std::error_code ignored;
    std::filesystem::remove(pathIn(deviceFolder), ignored);
}

} // namespace backend
