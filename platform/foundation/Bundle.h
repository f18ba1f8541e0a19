#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace foundation {

// The application's resources: files under one root folder (interface files, images, the course
// catalogue, places data, strings). The root is the environment's TAVRIN_RESOURCES when set, else the
// source tree's resources/ fixed at build time. A name that would lead outside the root finds nothing.
class Bundle {
public:
    explicit Bundle(std::filesystem::path root);
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    static Bundle& main();
    // Points the main bundle at another root (tests); an empty path goes back to the default root.
    static void setMainRoot(std::filesystem::path root);
    static std::filesystem::path defaultRoot();

    std::filesystem::path resourcesRoot() const;

    // "catalogue", "xml" finds catalogue.xml; the name may hold sub-folders ("interface/Login", "json");
    // an empty type takes the name as the whole file name. Searched at the root, then in each
    // first-level folder.
    std::optional<std::filesystem::path> pathForResource(const std::string& name,
                                                         const std::string& type) const;
    // Nothing when missing or unreadable.
    std::optional<std::vector<std::uint8_t>> dataForResource(const std::string& name,
                                                             const std::string& type) const;
    // "logo" finds logo.png, then logo.jpg; "logo.png" is taken as written.
    std::optional<std::filesystem::path> pathForImageNamed(const std::string& name) const;
    // The text for a key in strings/Localizable.json; the key itself when there is none.
    std::string localizedString(const std::string& key) const;

private:
    std::optional<std::filesystem::path> existingFileUnderRoot(const std::filesystem::path& relative) const;
    void loadStrings() const;

    std::filesystem::path m_root;
    mutable std::mutex m_mutex;
    mutable bool m_stringsLoaded = false;
    mutable std::map<std::string, std::string> m_strings;
};

} // namespace foundation
