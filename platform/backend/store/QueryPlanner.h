#pragma once

#include "backend/store/QueryDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace backend::store {

class Statement;

// Turns a find into one SQL statement. The SQL's shape follows the query's shape (how many groups and
// conditions, which order); every key, value and name reaches it only as a bound argument.
//
// Each group is a chain of index look-ups in "terms" (one per condition, nested with IN); the groups
// are joined with UNION, which also yields each record once.
class QueryPlanner {
public:
    using Argument = std::variant<std::string, std::int64_t>;
    struct Plan {
        std::string sql;
        std::vector<Argument> arguments;

        void bindTo(Statement& statement) const;
    };

    // The description must be valid (see isValid). Records of the class "Message" are limited to those whose
    // "sender" or "recipient" is the reader.
    static Plan plan(const QueryDescription& query, const std::string& readerUsername, std::size_t offset,
                     std::size_t limit);
    // Nothing when valid; otherwise why not.
    static std::optional<std::string> problem(const QueryDescription& query);

private:
    static std::string group(const std::vector<QueryDescription::Condition>& conditions,
                             const std::string& className, std::vector<Argument>& arguments);
    static std::string order(const QueryDescription& query, std::vector<Argument>& arguments);
};

} // namespace backend::store
