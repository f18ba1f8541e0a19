#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>

namespace foundation {

// The standard defaults of one device: small values kept across launches in a JSON file in the device
// folder. Changes live in memory until synchronize() writes the whole file atomically (temporary file,
// fsync, rename); changes not yet written are written when the defaults go away at a clean exit.
// A damaged file is set aside under a ".damaged-<time>" name, logged, and the defaults start empty.
class UserDefaults {
public:
    // An empty path keeps the values in memory only.
    explicit UserDefaults(std::filesystem::path file);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The device's defaults. Before a file is set they live only in memory.
    static UserDefaults& standard();
    // Points the standard defaults at a device's file: pending changes go to the previous file first,
    // then the new file is read. The object standard() returns stays the same.
    static void setStandardFile(std::filesystem::path file);
    // Writes the standard defaults' unsynchronized changes; the device calls it on its way out.
    static void flushAtExit();

    // null when absent.
    nlohmann::json objectForKey(const std::string& key) const;
    void setObject(const std::string& key, nlohmann::json value);
    void removeObject(const std::string& key);
    // Typed readers, for values that are commonly stored: the fallback when absent or of another type.
    std::string stringForKey(const std::string& key, const std::string& fallback = "") const;
    bool boolForKey(const std::string& key, bool fallback = false) const;

    // Writes the values to the file. False (and logged) when the file cannot be written; the changes
    // then stay pending.
    bool synchronize();
    std::size_t synchronizeCount() const;
    bool hasUnsynchronizedChanges() const;
    const std::filesystem::path& file() const { return m_file; }

private:
    void retarget(std::filesystem::path file);
    void load();
    void setAsideDamagedFile(const std::string& reason);
    bool writeFile();

    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    nlohmann::json m_values = nlohmann::json::object();
    bool m_dirty = false;
    std::size_t m_synchronizeCount = 0;
};

} // namespace foundation
