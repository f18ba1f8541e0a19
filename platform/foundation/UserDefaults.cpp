#include "foundation/UserDefaults.h"

#include "foundation/Log.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

namespace fs = std::filesystem;

namespace {

std::string wallClockStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
    return buffer;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// So that the rename itself survives a power cut.
void syncDirectory(const fs::path& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

UserDefaults::UserDefaults(fs::path file) : m_file(std::move(file)) {
    load();
}

UserDefaults::~UserDefaults() {
    std::lock_guard lock(m_mutex);
    if (m_dirty)
        writeFile();
}

UserDefaults& UserDefaults::standard() {
    // The log is touched first so that it outlives the defaults, whose destructor may still log.
    static const bool logReady = (Log::removeSink(0), true);
    static UserDefaults defaults{fs::path()};
    (void)logReady;
    return defaults;
}

void UserDefaults::setStandardFile(fs::path file) {
    standard().retarget(std::move(file));
}

void UserDefaults::flushAtExit() {
    auto& defaults = standard();
    std::lock_guard lock(defaults.m_mutex);
    if (defaults.m_dirty)
        defaults.writeFile();
}

void UserDefaults::retarget(fs::path file) {
    std::lock_guard lock(m_mutex);
    if (m_dirty)
        writeFile();
    m_file = std::move(file);
    m_values = nlohmann::json::object();
    m_dirty = false;
    m_synchronizeCount = 0;
    load();
}

void UserDefaults::load() {
    if (m_file.empty())
        return;
    std::error_code error;
    auto status = fs::status(m_file, error);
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
    auto parsed = nlohmann::json::parse(contents.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        setAsideDamagedFile(parsed.is_discarded() ? "it is not valid JSON" : "it does not hold an object");
        return;
    }
    m_values = std::move(parsed);
}

void UserDefaults::setAsideDamagedFile(const std::string& reason) {
    // Kept beside the original rather than deleted: nothing the student had is thrown away.
    fs::path aside = m_file;
    aside += ".damaged-" + wallClockStamp();
    std::error_code error;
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
    return found == m_values.end() ? nlohmann::json() : *found;
}

void UserDefaults::setObject(const std::string& key, nlohmann::json value) {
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
    if (m_values.erase(key) != 0)
        m_dirty = true;
}

std::string UserDefaults::stringForKey(const std::string& key, const std::string& fallback) const {
    auto value = objectForKey(key);
    return value.is_string() ? value.get<std::string>() : fallback;
}

bool UserDefaults::boolForKey(const std::string& key, bool fallback) const {
    auto value = objectForKey(key);
    return value.is_boolean() ? value.get<bool>() : fallback;
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(m_mutex);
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
    if (m_file.empty()) {
        m_dirty = false;
        return true;
    }
    static std::atomic<unsigned> sequence = 0;
    std::error_code error;
    if (m_file.has_parent_path())
        fs::create_directories(m_file.parent_path(), error);
    fs::path temporary = m_file;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(sequence++);
    // A stray invalid byte in a stored text must not make the write (or the exit) throw.
    std::string bytes = m_values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (fd >= 0 && ::close(fd) != 0 && written) {
        written = false;
        savedErrno = errno;
    }
    if (written && ::rename(temporary.c_str(), m_file.c_str()) != 0) {
        written = false;
        savedErrno = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        Log::format("User defaults %@ could not be written: %@", m_file.string(),
                    std::error_code(savedErrno, std::generic_category()).message());
        return false;
    }
    syncDirectory(m_file.has_parent_path() ? m_file.parent_path() : fs::path("."));
    m_dirty = false;
    return true;
}

} // namespace foundation
