#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

struct sqlite3;
struct sqlite3_blob;

namespace backend::store {

// One stored file's data, read a chunk at a time through a connection of its own: the store's other
// requests go on between the chunks, and since that connection maps nothing and caches only a few pages,
// a read holds little more than the chunk it was asked for. Made by the store once the caller's session
// has been checked; used by one thread at a time.
class StoredFileReader {
public:
    // Throws StoreFailure when the store or the file's row cannot be opened.
    StoredFileReader(const std::filesystem::path& path, std::int64_t row, int busyTimeoutMilliseconds);
    ~StoredFileReader();
    StoredFileReader(const StoredFileReader&) = delete;
    StoredFileReader& operator=(const StoredFileReader&) = delete;

    std::size_t size() const { return m_size; }
    // Up to `into.size()` bytes from where the last read ended; 0 at the end. Throws StoreFailure when
    // the store cannot be read.
    std::size_t read(std::span<std::uint8_t> into);

private:
    void close();

    sqlite3* m_handle = nullptr;
    sqlite3_blob* m_blob = nullptr;
    std::size_t m_size = 0;
    std::size_t m_offset = 0;
};

} // namespace backend::store
