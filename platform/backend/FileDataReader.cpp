/*
 * Hands out a file's bytes in chunks, from a shared in-memory buffer or from a store reader. Store
 * failures are caught and kept as an error instead of thrown, which is why read() can be noexcept.
 */
#include "backend/FileDataReader.h"

#include "backend/store/StoreFailure.h"
#include "backend/store/StoredFileReader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace backend {

FileDataReader::FileDataReader(std::shared_ptr<store::StoredFileReader> stored)
    : m_stored(std::move(stored)) {}

FileDataReader::FileDataReader(std::shared_ptr<const std::vector<std::uint8_t>> data)
    : m_data(std::move(data)) {}

std::size_t FileDataReader::size() const {
    // With neither source, the size is 0.
    return m_stored ? m_stored->size() : m_data ? m_data->size() : 0;
}

std::size_t FileDataReader::read(std::uint8_t* into, std::size_t capacity) noexcept {
    // After a failure every read returns 0, so a reader looping until 0 stops.
    if (m_error)
        return 0;
    if (m_data) {
        // With 10 bytes, an offset of 8 and a capacity of 4, two bytes are copied and the offset
        // reaches 10; the next read then returns 0.
        std::size_t count = std::min(capacity, m_data->size() - m_offset);
        if (count > 0)
            std::memcpy(into, m_data->data() + m_offset, count);
        m_offset += count;
        return count;
    }
    if (!m_stored)
        return 0;
    try {
        return m_stored->read({into, capacity});
    } catch (const store::StoreFailure& failure) {
        m_error = failure.error();
    } catch (const std::bad_alloc&) {
        // A failed allocation while reading is reported as an unreachable store.
        m_error = Error::storeUnreachable();
    }
    return 0;
}

} // namespace backend
