/*
 * Opens a file write-only with mode 0600, then narrows it with fchmod, because the creation mode
 * applies only to a new file. write() truncates the file and writes it through writeAll; prepare()
 * leaves the contents as they are. Every failure comes back as the errno of the step that failed.
 */
#include "foundation/OwnerOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

namespace {

int openOwnerOnly(const std::filesystem::path& file, int flags) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, S_IRUSR | S_IWUSR);
    // O_CREAT leaves an existing file's mode as it was.
    if (fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        // close() may overwrite errno, so the fchmod error is restored for the caller.
        int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

} // namespace

std::error_code OwnerOnlyFile::write(const std::filesystem::path& file, std::string_view bytes) {
    int fd = openOwnerOnly(file, O_TRUNC);
    if (fd < 0)
        return {errno, std::generic_category()};
    if (!writeAll(fd, bytes)) {
        std::error_code error(errno, std::generic_category());
        ::close(fd);
        return error;
    }
    if (::close(fd) != 0)
        return {errno, std::generic_category()};
    return {};
}

bool OwnerOnlyFile::writeAll(int descriptor, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno, so EIO gives the caller a reason and ends the loop.
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::error_code OwnerOnlyFile::prepare(const std::filesystem::path& file) {
    int fd = openOwnerOnly(file, 0);
    if (fd < 0)
        return {errno, std::generic_category()};
    ::close(fd);
    return {};
}

} // namespace foundation
