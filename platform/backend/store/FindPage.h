#pragma once

#include "backend/store/RecordData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backend::store {

// Where a page of a find ended, in the query's own order: the last record's sort values and its row
// number. The next page starts after it, so records added or changed between pages never shift what
// follows, as counting rows would.
struct FindPosition {
    std::int64_t seq = 0;
    // The order's sort values (a number or date, then the key's term); none where the order has none.
    std::optional<double> number;
    std::optional<std::string> term;

    bool operator==(const FindPosition&) const = default;
};

// How much of an answer a find request is after: one page (a first look), or every page in turn. For
// every page the store reads the whole answer with the first page and hands out the pages after it
// from what it read, as long as the store is unchanged.
enum class FindReading { OnePage, EveryPage };

// One page of a find's answer and where it ended (nothing when the page is empty).
struct FindPage {
    std::vector<RecordData> records;
    std::optional<FindPosition> last;
};

} // namespace backend::store
