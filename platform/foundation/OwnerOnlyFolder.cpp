/*
 * Creates the missing folders from the outermost one down, each with mode 0700; EEXIST counts as
 * success.
 */
#include "foundation/OwnerOnlyFolder.h"

#include <cerrno>
#include <sys/stat.h>

namespace foundation {

std::error_code OwnerOnlyFolder::create(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error))
        return {};
    // The root is its own parent, which ends the recursion.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        if (auto parentError = create(folder.parent_path()))
            return parentError;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {errno, std::generic_category()};
    return {};
}

} // namespace foundation
