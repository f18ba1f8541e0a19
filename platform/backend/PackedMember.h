#pragma once

#include <cstdint>

namespace backend {

// Where a member of a record's packed map stands in its bytes: its key, and its value's first byte.
struct PackedMember {
    std::uint32_t keyOffset = 0;
    std::uint32_t keyLength = 0;
    std::uint32_t valueOffset = 0;
};

} // namespace backend
