#pragma once

#include "backend/store/FindPage.h"
#include "backend/store/QueryDescription.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace backend::store {

// The rest of an answer that was read whole when its first page was asked for, kept until the pages
// after it are asked for: paging through an answer then costs one reading of it, not one per page.
// It holds only while the store is unchanged (no commit by any connection since the reading) and
// only for the same reader, query and position; any other request reads afresh.
class AnswerReadAhead {
public:
    // Changes whenever anything is committed to the store file.
    struct StoreVersion {
        std::int64_t otherCommits = 0;
        std::int64_t ownChanges = 0;
        bool operator==(const StoreVersion&) const = default;
    };
    struct Found {
        RecordData record;
        FindPosition position;
    };
    // A deque: an answer of thousands of records grows without moving the ones read before.
    using Answer = std::deque<Found>;

    // Keeps the found records from `from` on, which follow the page just handed out.
    void keep(const std::string& readerId, const QueryDescription& query, StoreVersion version, Answer found,
              std::size_t from);
    // The page after `after` when it continues the kept answer and the store is unchanged.
    std::optional<FindPage> nextPage(const std::string& readerId, const QueryDescription& query,
                                     const FindPosition& after, StoreVersion version, std::size_t limit);
    void clear();

private:
    std::string m_readerId;
    QueryDescription m_query;
    StoreVersion m_version;
    std::optional<FindPosition> m_after;
    Answer m_found;
    std::size_t m_next = 0;
};

} // namespace backend::store
