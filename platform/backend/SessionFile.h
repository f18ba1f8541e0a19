#pragma once

#include "backend/store/RecordData.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace backend {

// The device's memory of who is signed in: the session token and the user's record as last known
// (with the keys not yet saved), in one file of the device folder readable only by its owner. Never
// the password.
class SessionFile {
public:
    struct Contents {
        std::string token;
        store::RecordData user;
        std::set<std::string> unsavedKeys;
    };

    static std::filesystem::path pathIn(const std::filesystem::path& deviceFolder);
    // Nothing when there is no file or it cannot be read as a session.
    static std::optional<Contents> read(const std::filesystem::path& deviceFolder);
    // Atomic (see foundation::AtomicFile), readable by its owner only. False, with the old file left as
    // it was, when it cannot be written or a value has no JSON form (text that is not UTF-8).
    static bool write(const std::filesystem::path& deviceFolder, const Contents& contents);
    static void remove(const std::filesystem::path& deviceFolder);
};

} // namespace backend
