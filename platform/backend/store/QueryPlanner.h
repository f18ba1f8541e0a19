#pragma once

#include "backend/store/FindPage.h"
#include "backend/store/QueryDescription.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace backend::store {

class Statement;

// Turns a find into one SQL statement. The SQL's shape follows the query's shape (how many groups and
// conditions, which order, whether a page starts after a position); every key, value and name reaches
// it only as a bound argument.
//
// Each group is a chain of index look-ups in "terms" (one per condition, nested with IN); groups of a
// single condition on one key are one look-up of any of their terms; all are joined with UNION, which
// also yields each record once.
class QueryPlanner {
public:
    // Null, text, integer or real.
    using Argument = std::variant<std::monostate, std::string, std::int64_t, double>;
    struct Plan {
        std::string sql;
        std::vector<Argument> arguments;

        void bindTo(Statement& statement) const;
    };
    // Every plan selects RecordTable::Columns, then the row's sort values (see FindPosition).
    static constexpr int SortNumberColumn = 7;
    static constexpr int SortTermColumn = 8;
    // A limit that lets every record through.
    static constexpr std::size_t NoLimit = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());

    // The description must be valid (see isValid). Records of the class "Message" are limited to those whose
    // "sender" or "recipient" is the reader.
    //
    // Up to `limit` records, skipping the first `offset`: for a first look at an answer.
    static Plan plan(const QueryDescription& query, const std::string& readerUsername, std::size_t offset,
                     std::size_t limit);
    // Up to `limit` records that come after the position in the query's order (from the first record
    // when there is none): one page of a whole answer, found without stepping over the pages before it.
    static Plan planAfter(const QueryDescription& query, const std::string& readerUsername,
                          const std::optional<FindPosition>& after, std::size_t limit);
    // Nothing when valid; otherwise why not.
    static std::optional<std::string> problem(const QueryDescription& query);

private:
    struct SortValues {
        std::string number;
        std::string term;
    };
    static Plan select(const QueryDescription& query, const std::string& readerUsername,
                       const std::optional<FindPosition>& after);
    static std::string group(const std::vector<QueryDescription::Condition>& conditions,
                             const std::string& className, const std::string& afterSeq,
                             std::vector<Argument>& arguments);
    static std::string anyTerm(const std::string& key, const std::vector<std::string>& terms,
                               const std::string& className, const std::string& afterSeq,
                               std::vector<Argument>& arguments);
    static bool everyGroupNamesTheReader(const QueryDescription& query, const std::string& readerUsername);
    static SortValues sortValues(const QueryDescription& query, std::vector<Argument>& arguments);
    static std::string after(const SortValues& sort, const FindPosition& position,
                             std::vector<Argument>& arguments);
};

} // namespace backend::store
