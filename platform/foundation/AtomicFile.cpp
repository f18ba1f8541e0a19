/*
 * Writes a whole file to a uniquely named temporary in the same folder, flushes it, renames it
 * over the target and then flushes the folder. A process-wide counter records each write that
 * completes.
 */
#include "foundation/AtomicFile.h"

#include "foundation/OwnerOnlyFile.h"
#include "foundation/OwnerOnlyFolder.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace foundation {

namespace fs = std::filesystem;

namespace {

std::atomic<std::uint64_t> syncedWriteCount = 0;

void syncDirectory(const fs::path& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::error_code AtomicFile::write(const fs::path& file, const std::string& bytes) {
    static std::atomic<unsigned> sequence = 0;
    auto folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (auto error = OwnerOnlyFolder::create(folder))
        return error;
    fs::path temporary = file;
    // The process id and a per-process sequence keep concurrent writers apart, e.g.
    // notes.json.tmp-4242-0; O_EXCL refuses a name that already exists.
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(sequence++);

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool written = fd >= 0 && OwnerOnlyFile::writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, before close or rename can overwrite errno.
    int savedErrno = errno;
    // A failed close after a good write still fails the write, and close's error is the one
    // reported.
    if (fd >= 0 && ::close(fd) != 0 && written) {
        written = false;
        savedErrno = errno;
    }
    if (written && ::rename(temporary.c_str(), file.c_str()) != 0) {
        written = false;
        savedErrno = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return {savedErrno, std::generic_category()};
    }
    // Runs only after a successful rename; a failure to flush the folder is not reported.
    syncDirectory(folder);
    ++syncedWriteCount;
    return {};
}

std::uint64_t AtomicFile::syncedWrites() {
    return syncedWriteCount;
}

} // namespace foundation
