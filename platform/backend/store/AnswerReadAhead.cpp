/*
 * Holds one answer between page requests. keep stores the records after the page just handed out,
 * along with that page's last position. nextPage hands out the next slice only when reader, query,
 * store version and position all match the kept ones. Any mismatch, or a short page, clears it.
 */
#include "backend/store/AnswerReadAhead.h"

namespace backend::store {

void AnswerReadAhead::keep(const std::string& readerId, const QueryDescription& query, StoreVersion version,
                           Answer found, std::size_t from) {
    // With from 0 there is no position of a handed-out record to continue from. With 50 found and
    // from 20, m_after is found[19]'s position and the next page starts at index 20.
    if (from == 0 || from > found.size()) {
        clear();
        return;
    }
    m_readerId = readerId;
    m_query = query;
    m_version = version;
    m_after = found[from - 1].position;
    m_found = std::move(found);
    m_next = from;
}

std::optional<FindPage> AnswerReadAhead::nextPage(const std::string& readerId, const QueryDescription& query,
                                                  const FindPosition& after, StoreVersion version,
                                                  std::size_t limit) {
    if (!m_after || *m_after != after || version != m_version || readerId != m_readerId ||
        !(query == m_query)) {
        clear();
        return std::nullopt;
    }
    FindPage page;
    // With 30 records left and limit 20, the first page takes 20 and keeps going, and the next
    // takes 10. If exactly limit records remain, a full page is returned and the following request
    // gets an empty page, which then clears.
    auto end = m_next + std::min(limit, m_found.size() - m_next);
    page.records.reserve(end - m_next);
    for (; m_next < end; ++m_next) {
        page.records.push_back(std::move(m_found[m_next].record));
        page.last = m_found[m_next].position;
    }
    if (page.records.size() < limit)
        clear(); // the answer's end: no page follows
    else
        m_after = page.last;
    return page;
}

void AnswerReadAhead::clear() {
    m_readerId.clear();
    m_query = {};
    m_after.reset();
    m_found = {};
    m_next = 0;
}

} // namespace backend::store
