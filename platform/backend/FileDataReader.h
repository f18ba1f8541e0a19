#pragma once

#include "backend/Error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace backend {

namespace store {
class StoredFileReader;
}

// A file's data as a reader pulls it, a chunk at a time, on the thread that reads it: from the store,
// or from memory for a file made on this phone. Whoever reads may stop at any point; nothing past what
// was read is ever fetched.
class FileDataReader {
public:
    explicit FileDataReader(std::shared_ptr<store::StoredFileReader> stored);
    explicit FileDataReader(std::shared_ptr<const std::vector<std::uint8_t>> data);

    // The whole data's size in bytes.
    std::size_t size() const;
    // Copies up to `capacity` of the next bytes into `into` and says how many; 0 at the end, or once the
    // store has failed (error() then says why).
    std::size_t read(std::uint8_t* into, std::size_t capacity) noexcept;
    const std::optional<Error>& error() const { return m_error; }

private:
    std::shared_ptr<store::StoredFileReader> m_stored;
    std::shared_ptr<const std::vector<std::uint8_t>> m_data;
    std::size_t m_offset = 0;
    std::optional<Error> m_error;
};

} // namespace backend
