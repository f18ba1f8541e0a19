#include "backend/store/StoredFileReader.h"

#include "backend/store/StoreFailure.h"

#include <sqlite3.h>

#include <algorithm>

namespace backend::store {

namespace {

// Pages that a chunk's first and last overflow pages pass through; whole pages in between go straight
// from the file into the caller's buffer.
constexpr const char* FewPages = "PRAGMA cache_size = 16";

} // namespace

StoredFileReader::StoredFileReader(const std::filesystem::path& path, std::int64_t row,
                                   int busyTimeoutMilliseconds) {
    int code = sqlite3_open_v2(path.c_str(), &m_handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(m_handle, busyTimeoutMilliseconds);
        sqlite3_extended_result_codes(m_handle, 1);
        // Mapped pages would stay resident in the process after the read.
        code = sqlite3_exec(m_handle, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK)
        code = sqlite3_exec(m_handle, FewPages, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_blob_open(m_handle, "main", "files", "data", row, 0, &m_blob);
    if (code != SQLITE_OK) {
        close();
        throw StoreFailure(code == SQLITE_ERROR ? Error::fileNotFound() : Error::storeUnreachable(), code);
    }
    m_size = static_cast<std::size_t>(sqlite3_blob_bytes(m_blob));
}

StoredFileReader::~StoredFileReader() {
    close();
}

void StoredFileReader::close() {
    if (m_blob)
        sqlite3_blob_close(m_blob);
    m_blob = nullptr;
    if (m_handle)
        sqlite3_close(m_handle);
    m_handle = nullptr;
}

std::size_t StoredFileReader::read(std::span<std::uint8_t> into) {
    std::size_t count = std::min(into.size(), m_size - m_offset);
    if (count == 0)
        return 0;
    int code = sqlite3_blob_read(m_blob, into.data(), static_cast<int>(count), static_cast<int>(m_offset));
    if (code != SQLITE_OK)
        throw StoreFailure(Error::fileFetchFailed(), code);
    m_offset += count;
    return count;
}

} // namespace backend::store
