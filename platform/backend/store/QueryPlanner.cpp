#include "backend/store/QueryPlanner.h"

#include "backend/store/RecordTable.h"
#include "backend/store/Statement.h"
#include "backend/store/StoredValue.h"

#include <algorithm>

namespace backend::store {

static std::string parameter(std::vector<QueryPlanner::Argument>& arguments,
                             QueryPlanner::Argument argument) {
    arguments.push_back(std::move(argument));
    return "?" + std::to_string(arguments.size());
}

std::optional<std::string> QueryPlanner::problem(const QueryDescription& query) {
    if (query.className.empty())
        return "A query needs a class name.";
    if (query.groups.empty())
        return "A query needs at least one sub-query.";
    for (auto& group : query.groups) {
        for (auto& [key, value] : group) {
            if (key.empty())
                return "A query condition needs a key.";
            if (!StoredValue::term(value))
                return "A query condition needs a text, number, boolean, date, file or record.";
        }
    }
    return std::nullopt;
}

// `afterSeq`, when not empty, is the parameter of the row number the answer starts after: each
// group's first index look-up then starts there instead of at the beginning.
std::string QueryPlanner::group(const std::vector<QueryDescription::Condition>& conditions,
                                const std::string& className, const std::string& afterSeq,
                                std::vector<Argument>& arguments) {
    if (conditions.empty()) {
        return "SELECT seq FROM objects WHERE class = " + parameter(arguments, className) +
               (afterSeq.empty() ? "" : " AND seq > " + afterSeq);
    }
    std::string sql;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        auto& [key, value] = conditions[i];
        if (i > 0)
            sql += " AND object_seq IN (";
        sql += "SELECT object_seq FROM terms WHERE class = " + parameter(arguments, className) +
               " AND key = " + parameter(arguments, key) +
               " AND term = " + parameter(arguments, *StoredValue::term(value));
        if (i == 0 && !afterSeq.empty())
            sql += " AND object_seq > " + afterSeq;
    }
    sql += std::string(conditions.size() - 1, ')');
    return sql;
}

std::string QueryPlanner::anyTerm(const std::string& key, const std::vector<std::string>& terms,
                                  const std::string& className, const std::string& afterSeq,
                                  std::vector<Argument>& arguments) {
    std::string sql = "SELECT object_seq FROM terms WHERE class = " + parameter(arguments, className) +
                      " AND key = " + parameter(arguments, key) + " AND term IN (";
    for (std::size_t i = 0; i < terms.size(); ++i)
        sql += (i > 0 ? ", " : "") + parameter(arguments, terms[i]);
    sql += ")";
    if (!afterSeq.empty())
        sql += " AND object_seq > " + afterSeq;
    return sql;
}

// The two values a record sorts by before its row number. A record without the key sorts first (SQL
// puts nulls first); numbers order by value, texts by their text.
QueryPlanner::SortValues QueryPlanner::sortValues(const QueryDescription& query,
                                                  std::vector<Argument>& arguments) {
    if (!query.orderKey)
        return {"NULL", "NULL"};
    if (*query.orderKey == "createdAt")
        return {"o.created_at", "NULL"};
    if (*query.orderKey == "updatedAt")
        return {"o.updated_at", "NULL"};
    auto key = parameter(arguments, *query.orderKey);
    return {"(SELECT number FROM terms WHERE object_seq = o.seq AND key = " + key + " AND position = -1)",
            "(SELECT term FROM terms WHERE object_seq = o.seq AND key = " + key + " AND position = -1)"};
}

// Rows that sort after the position: (number, term, seq) greater, nulls smallest as in ORDER BY.
std::string QueryPlanner::after(const SortValues& sort, const FindPosition& position,
                                std::vector<Argument>& arguments) {
    auto greater = [&](const std::string& value, const Argument& bound) {
        if (std::holds_alternative<std::monostate>(bound))
            return value + " IS NOT NULL";
        return value + " > " + parameter(arguments, bound);
    };
    auto same = [&](const std::string& value, const Argument& bound) {
        return value + " IS " + parameter(arguments, bound);
    };
    Argument number = position.number ? Argument(*position.number) : Argument();
    Argument term = position.term ? Argument(*position.term) : Argument();
    auto seq = parameter(arguments, position.seq);
    return "(" + greater(sort.number, number) + " OR (" + same(sort.number, number) + " AND (" +
           greater(sort.term, term) + " OR (" + same(sort.term, term) + " AND o.seq > " + seq + "))))";
}

// Whether every group asks for the reader as "sender" or "recipient": then each message it finds is
// one the reader may read, by the same index terms the reading rule looks at, and the rule need not
// be looked up again (the message list's and a conversation's queries are such).
bool QueryPlanner::everyGroupNamesTheReader(const QueryDescription& query,
                                            const std::string& readerUsername) {
    auto reader = StoredValue::term(readerUsername);
    return std::all_of(query.groups.begin(), query.groups.end(), [&](auto& conditions) {
        return std::any_of(conditions.begin(), conditions.end(), [&](auto& condition) {
            auto& [key, value] = condition;
            return (key == "sender" || key == "recipient") && StoredValue::term(value) == reader;
        });
    });
}

QueryPlanner::Plan QueryPlanner::select(const QueryDescription& query, const std::string& readerUsername,
                                        const std::optional<FindPosition>& position) {
    Plan plan;
    auto& arguments = plan.arguments;
    auto sort = sortValues(query, arguments);
    plan.sql = std::string("SELECT ") + RecordTable::Columns + ", " + sort.number + ", " + sort.term +
               " FROM objects AS o WHERE o.seq IN (";
    // In creation order the row number is the whole position, and every look-up can start after it.
    bool inCreationOrder = !query.orderKey;
    std::string afterSeq;
    if (position && inCreationOrder)
        afterSeq = parameter(arguments, position->seq);
    // Groups of one condition each on the same key (the find screen's "any of these classes") are
    // one look-up of any of their terms, which needs no UNION between them.
    std::vector<std::pair<std::string, std::vector<std::string>>> termsByKey;
    std::vector<std::string> parts;
    for (auto& conditions : query.groups) {
        if (conditions.size() != 1) {
            parts.push_back(group(conditions, query.className, afterSeq, arguments));
            continue;
        }
        // A plain reference, not a structured binding: clang before 16 cannot capture a binding.
        auto& condition = conditions.front();
        auto& key = condition.first;
        auto sameKey = std::find_if(termsByKey.begin(), termsByKey.end(),
                                    [&](auto& entry) { return entry.first == key; });
        if (sameKey == termsByKey.end())
            sameKey = termsByKey.insert(termsByKey.end(), {key, {}});
        sameKey->second.push_back(*StoredValue::term(condition.second));
    }
    for (auto& [key, terms] : termsByKey)
        parts.push_back(anyTerm(key, terms, query.className, afterSeq, arguments));
    for (std::size_t i = 0; i < parts.size(); ++i)
        plan.sql += (i > 0 ? " UNION " : "") + parts[i];
    plan.sql += ")";
    if (query.className == "Message" && !everyGroupNamesTheReader(query, readerUsername)) {
        // Messages are read only by the two people they are between.
        auto reader = StoredValue::term(readerUsername).value();
        auto className = parameter(arguments, query.className);
        auto term = parameter(arguments, reader);
        plan.sql += " AND o.seq IN (SELECT object_seq FROM terms WHERE class = " + className +
                    " AND key = " + parameter(arguments, std::string("sender")) + " AND term = " + term +
                    " UNION SELECT object_seq FROM terms WHERE class = " + className +
                    " AND key = " + parameter(arguments, std::string("recipient")) + " AND term = " + term +
                    ")";
    }
    if (position && inCreationOrder)
        plan.sql += " AND o.seq > " + afterSeq;
    else if (position)
        plan.sql += " AND " + after(sort, *position, arguments);
    plan.sql += inCreationOrder ? " ORDER BY o.seq" : " ORDER BY 8, 9, o.seq";
    return plan;
}

QueryPlanner::Plan QueryPlanner::plan(const QueryDescription& query, const std::string& readerUsername,
                                      std::size_t offset, std::size_t limit) {
    auto plan = select(query, readerUsername, std::nullopt);
    plan.sql += " LIMIT " + parameter(plan.arguments, static_cast<std::int64_t>(limit)) + " OFFSET " +
                parameter(plan.arguments, static_cast<std::int64_t>(offset));
    return plan;
}

QueryPlanner::Plan QueryPlanner::planAfter(const QueryDescription& query, const std::string& readerUsername,
                                           const std::optional<FindPosition>& after, std::size_t limit) {
    auto plan = select(query, readerUsername, after);
    plan.sql += " LIMIT " + parameter(plan.arguments, static_cast<std::int64_t>(limit));
    return plan;
}

void QueryPlanner::Plan::bindTo(Statement& statement) const {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        int index = static_cast<int>(i + 1);
        if (auto* text = std::get_if<std::string>(&arguments[i]))
            statement.bind(index, *text);
        else if (auto* integer = std::get_if<std::int64_t>(&arguments[i]))
            statement.bind(index, *integer);
        else if (auto* real = std::get_if<double>(&arguments[i]))
            statement.bind(index, *real);
        else
            statement.bindNull(index);
    }
}

} // namespace backend::store
