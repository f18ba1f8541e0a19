#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace foundation {

// Replaces a file's contents so that a crash or power cut leaves either the old file or the new one,
// never a mix: a temporary file readable by its owner only, flushed, renamed over the old one, and the
// folder flushed so that the rename itself lasts. A missing folder is made readable by its owner only.
class AtomicFile {
public:
    // Nothing on success; otherwise why the old file (if any) was left as it was.
    static std::error_code write(const std::filesystem::path& file, const std::string& bytes);
    // How many files this process has replaced and flushed so far: each costs the device a wait.
    static std::uint64_t syncedWrites();
};

} // namespace foundation
