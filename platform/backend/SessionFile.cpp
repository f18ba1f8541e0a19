/*
 * Reads, writes and removes the JSON file that holds the session token, the signed-in user's
 * record and that user's unsaved keys. read returns nothing for a missing file, nesting that is
 * too deep, malformed JSON, a missing or mistyped field, or an empty token or object id. write
 * produces the same layout that read expects, and returns false when it cannot.
 */
#include "backend/SessionFile.h"

#include "foundation/AtomicFile.h"
#include "foundation/JsonReader.h"
#include "foundation/Log.h"

#include <fstream>
#include <sstream>

namespace backend {

using foundation::AtomicFile;
using foundation::JsonReader;
using nlohmann::json;

namespace {

// The user's values lie two objects down ({"user": {"values": {...}}}): this lets them nest exactly as
// deep as the store keeps them, and no deeper.
constexpr std::size_t MaximumDepth = JsonReader::MaximumDepth + 2;

} // namespace

std::filesystem::path SessionFile::pathIn(const std::filesystem::path& deviceFolder) {
    return deviceFolder / "backend-session.json";
}

std::optional<SessionFile::Contents> SessionFile::read(const std::filesystem::path& deviceFolder) {
    std::ifstream input(pathIn(deviceFolder), std::ios::binary);
    if (!input)
        return std::nullopt;
    std::stringstream buffer;
    buffer << input.rdbuf();
    auto read = JsonReader::parse(buffer.str(), MaximumDepth);
    // Only nesting that is too deep is logged; every other unreadable file returns nothing without
    // a message.
    if (read.problem == JsonReader::Problem::TooDeep) {
        foundation::Log::write("The backend session could not be read: its values nest deeper than " +
                               std::to_string(JsonReader::MaximumDepth) + ".");
        return std::nullopt;
    }
    auto& parsed = read.value;
    if (!read.ok() || !parsed.is_object())
        return std::nullopt;
    // at() throws when a key is missing and get<>() throws on a wrong type. Both are
    // json::exception, so any such field makes read return nothing instead of partial contents.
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
        // unsavedKeys may be absent; value() then supplies an empty array, and the set stays
        // empty.
        for (auto& key : parsed.value("unsavedKeys", json::array()))
            contents.unsavedKeys.insert(key.get<std::string>());
        // Checked after parsing: a file with every field present but an empty token or objectId
        // still counts as no session.
        if (contents.token.empty() || contents.user.objectId.empty())
            return std::nullopt;
        return contents;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

bool SessionFile::write(const std::filesystem::path& deviceFolder, const Contents& contents) {
    std::string bytes;
    try {
        // The same layout that read expects; the set of unsaved keys becomes a JSON array.
        json document = {{"token", contents.token},
                         {"user",
                          {{"className", contents.user.className},
                           {"objectId", contents.user.objectId},
                           {"createdAt", contents.user.createdAt},
                           {"updatedAt", contents.user.updatedAt},
                           {"values", contents.user.values()}}},
                         {"unsavedKeys", contents.unsavedKeys}};
        bytes = document.dump();
    } catch (const json::exception&) {
        // A text that is not UTF-8 (set locally, never saved) has no JSON form. The file keeps what it
        // held rather than a changed copy of the user's text, and the program goes on.
        foundation::Log::write("The backend session could not be written: a value is not valid UTF-8 text.");
        return false;
    }
    if (AtomicFile::write(pathIn(deviceFolder), bytes)) {
        foundation::Log::write("The backend session could not be written to the device folder.");
        return false;
    }
    return true;
}

void SessionFile::remove(const std::filesystem::path& deviceFolder) {
    std::error_code ignored;
    // The error_code overload does not throw, so removing a file that is not there is not an
    // error.
    std::filesystem::remove(pathIn(deviceFolder), ignored);
}

} // namespace backend
