#pragma once

#include <filesystem>
#include <system_error>

namespace foundation {

// Folders that hold a user's private data (the store, the device's session): each missing folder on
// the way is made readable by its owner only. Folders that already exist are left as they are, since
// they may be shared ones such as /tmp.
class OwnerOnlyFolder {
public:
    // Nothing on success (the folder exists afterwards), otherwise why not.
    static std::error_code create(const std::filesystem::path& folder);
};

} // namespace foundation
