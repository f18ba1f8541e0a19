#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace foundation {

// Files that hold a user's private data (screenshots of their messages, recordings, their photos),
// made readable by their owner only from the moment they exist; a file already there is narrowed.
class OwnerOnlyFile {
public:
    // Replaces the file's contents. Nothing on success, otherwise why not.
    static std::error_code write(const std::filesystem::path& file, std::string_view bytes);
    // Makes an existing file, or an empty new one, the owner's only, so that a stream can then write it.
    static std::error_code prepare(const std::filesystem::path& file);
    // Writes all the bytes to an open file, through short writes and interruptions; false (errno set)
    // when the file takes no more.
    static bool writeAll(int descriptor, std::string_view bytes);
};

} // namespace foundation
