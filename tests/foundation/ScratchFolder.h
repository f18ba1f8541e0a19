#pragma once

#include <filesystem>
#include <string>

// A fresh folder for one test, removed with its contents afterwards. Unique per process and per
// instance, so the test processes ctest runs in parallel never meet.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

    // Writes a file below the folder, making its parent folders.
    std::filesystem::path write(const std::filesystem::path& name, const std::string& contents) const;
    static std::string read(const std::filesystem::path& file);

private:
    std::filesystem::path m_path;
};
