#pragma once

#include <filesystem>

// A fresh folder under the system's temporary folder, removed with everything in it when the
// fixture goes away. Unique per process and per instance, so tests can run in parallel.
class AppTemporaryFolder {
public:
    AppTemporaryFolder();
    ~AppTemporaryFolder();
    AppTemporaryFolder(const AppTemporaryFolder&) = delete;
    AppTemporaryFolder& operator=(const AppTemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};
