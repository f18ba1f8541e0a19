/*
 * Keeps the values as one JSON object in memory behind one mutex. The object is read from the file
 * when the defaults are built or retargeted, and the whole object is written back through
 * AtomicFile by synchronize, flushAtExit, retarget or the destructor. Setters only mark the values
 * dirty. writeFile clears that mark only after a successful write, so a failed write leaves the
 * changes pending for the next attempt. A file that exists but cannot be read, or that does not
 * hold an object, is renamed aside and the values start empty. writeFile expects its caller to
 * hold the mutex.
 */
#include "foundation/UserDefaults.h"

#include "foundation/AtomicFile.h"
#include "foundation/JsonReader.h"
#include "foundation/Log.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

namespace foundation {

namespace fs = std::filesystem;

namespace {

// The current UTC time to the second, as year, month, day, "T", hours, minutes, seconds and "Z",
// with no separators, so it is safe to use in a file name.
std::string wallClockStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
    return buffer;
}

} // namespace

UserDefaults::UserDefaults(fs::path file) : m_file(std::move(file)) {
    load();
}

// A failed write here is only logged, because writeFile's false result has nowhere to go.
UserDefaults::~UserDefaults() {
    std::lock_guard lock(m_mutex);
    if (m_dirty)
        writeFile();
}

UserDefaults& UserDefaults::standard() {
    // The log is touched first so that it outlives the defaults, whose destructor may still log.
    static const bool logReady = (Log::removeSink(0), true);
    // Starts with an empty path, so values stay in memory until setStandardFile gives it a file.
    static UserDefaults defaults{fs::path()};
    (void)logReady;
    return defaults;
}

void UserDefaults::setStandardFile(fs::path file) {
    standard().retarget(std::move(file));
}

void UserDefaults::flushAtExit() {
    auto& defaults = standard();
    // Takes the lock itself because writeFile does not lock.
    std::lock_guard lock(defaults.m_mutex);
    if (defaults.m_dirty)
        defaults.writeFile();
}

void UserDefaults::retarget(fs::path file) {
    std::lock_guard lock(m_mutex);
    // Pending values go to the old file before the path changes. m_values is then reset whether or
    // not that write succeeded, so the new file's contents never mix with the old file's values.
    if (m_dirty)
        writeFile();
    m_file = std::move(file);
    m_values = nlohmann::json::object();
    m_dirty = false;
    // The count starts again for each file.
    m_synchronizeCount = 0;
    load();
}

void UserDefaults::load() {
    if (m_file.empty())
        return;
    std::error_code error;
    auto status = fs::status(m_file, error);
    // A missing file, or one whose status cannot be read, means empty values and nothing logged.
    if (!fs::exists(status))
        return;
    if (!fs::is_regular_file(status)) {
        // Not ours to move: writes will fail and say so.
        Log::format("User defaults %@ are not a file; starting empty", m_file.string());
        return;
    }
    std::ifstream in(m_file, std::ios::binary);
    if (!in) {
        setAsideDamagedFile("it cannot be read");
        return;
    }
    std::stringstream contents;
    contents << in.rdbuf();
    in.close();
    auto read = JsonReader::parse(contents.str());
    // Valid JSON that is not an object, such as an array, is set aside in the same way as
    // unparsable text.
    if (!read.ok() || !read.value.is_object()) {
        setAsideDamagedFile(!read.ok() ? "it " + read.whyNot() : "it does not hold an object");
        return;
    }
    m_values = std::move(read.value);
}

void UserDefaults::setAsideDamagedFile(const std::string& reason) {
    // Kept beside the original rather than deleted: nothing the student had is thrown away.
    fs::path aside = m_file;
    aside += ".damaged-" + wallClockStamp();
    std::error_code error;
    // If the name is taken, "-1", "-2" and so on are appended to a fresh stamp until an unused
    // name is found.
    for (int attempt = 1; fs::exists(aside, error); ++attempt) {
        aside = m_file;
        aside += ".damaged-" + wallClockStamp() + "-" + std::to_string(attempt);
    }
    fs::rename(m_file, aside, error);
    if (error) {
        Log::format("User defaults %@ are damaged (%@) and could not be set aside: %@; starting empty",
                    m_file.string(), reason, error.message());
        return;
    }
    Log::format("User defaults %@ are damaged (%@); set aside as %@, starting empty", m_file.string(), reason,
                aside.string());
}

nlohmann::json UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    auto found = m_values.find(key);
    // Returned by value under the lock, so the caller's copy is unaffected by later changes from
    // other threads.
    return found == m_values.end() ? nlohmann::json() : *found;
}

void UserDefaults::setObject(const std::string& key, nlohmann::json value) {
    // Storing null removes the key instead. This happens before the lock is taken, because
    // removeObject takes the same non-recursive mutex.
    if (value.is_null()) {
        removeObject(key);
        return;
    }
    std::lock_guard lock(m_mutex);
    m_values[key] = std::move(value);
    m_dirty = true;
}

void UserDefaults::removeObject(const std::string& key) {
    std::lock_guard lock(m_mutex);
    // Removing an absent key leaves the values clean, so no write is needed.
    if (m_values.erase(key) != 0)
        m_dirty = true;
}

std::string UserDefaults::stringForKey(const std::string& key, const std::string& fallback) const {
    auto value = objectForKey(key);
    // There is no conversion: a number stored under the key gives the fallback.
    return value.is_string() ? value.get<std::string>() : fallback;
}

bool UserDefaults::boolForKey(const std::string& key, bool fallback) const {
    auto value = objectForKey(key);
    return value.is_boolean() ? value.get<bool>() : fallback;
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(m_mutex);
    // Every call is counted, including failed ones. The file is written even when nothing changed.
    ++m_synchronizeCount;
    return writeFile();
}

std::size_t UserDefaults::synchronizeCount() const {
    std::lock_guard lock(m_mutex);
    return m_synchronizeCount;
}

bool UserDefaults::hasUnsynchronizedChanges() const {
    std::lock_guard lock(m_mutex);
    return m_dirty;
}

bool UserDefaults::writeFile() {
    // With no file, the changes count as written and are held in memory only.
    if (m_file.empty()) {
        m_dirty = false;
        return true;
    }
    // A stray invalid byte in a stored text must not make the write (or the exit) throw.
    std::string bytes = m_values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (auto error = AtomicFile::write(m_file, bytes)) {
        Log::format("User defaults %@ could not be written: %@", m_file.string(), error.message());
        return false;
    }
    // Reached only on success; on failure m_dirty stays set.
    m_dirty = false;
    return true;
}

} // namespace foundation
