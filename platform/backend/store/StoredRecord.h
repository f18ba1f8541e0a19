#pragma once

#include "backend/store/RecordData.h"

#include <cstdint>
#include <string>

namespace backend::store {

// A record as its row holds it, with what only the store may know: its row number and its owner.
struct StoredRecord {
    std::int64_t seq = 0;
    std::string owner;
    RecordData data;
};

} // namespace backend::store
