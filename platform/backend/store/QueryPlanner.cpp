#include "backend/store/QueryPlanner.h"

#include "backend/store/RecordTable.h"
#include "backend/store/Statement.h"
#include "backend/store/StoredValue.h"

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

std::string QueryPlanner::group(const std::vector<QueryDescription::Condition>& conditions,
                                const std::string& className, std::vector<Argument>& arguments) {
    if (conditions.empty())
        return "SELECT seq FROM objects WHERE class = " + parameter(arguments, className);
    std::string sql;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        auto& [key, value] = conditions[i];
        if (i > 0)
            sql += " AND object_seq IN (";
        sql += "SELECT object_seq FROM terms WHERE class = " + parameter(arguments, className) +
               " AND key = " + parameter(arguments, key) +
               " AND term = " + parameter(arguments, *StoredValue::term(value));
    }
    sql += std::string(conditions.size() - 1, ')');
    return sql;
}

std::string QueryPlanner::order(const QueryDescription& query, std::vector<Argument>& arguments) {
    if (!query.orderKey)
        return " ORDER BY o.seq";
    if (*query.orderKey == "createdAt")
        return " ORDER BY o.created_at, o.seq";
    if (*query.orderKey == "updatedAt")
        return " ORDER BY o.updated_at, o.seq";
    auto key = parameter(arguments, *query.orderKey);
    // A record without the key comes first; numbers order by value, texts by their text.
    return " ORDER BY (SELECT number FROM terms WHERE object_seq = o.seq AND key = " + key +
           " AND position = -1), (SELECT term FROM terms WHERE object_seq = o.seq AND key = " + key +
           " AND position = -1), o.seq";
}

QueryPlanner::Plan QueryPlanner::plan(const QueryDescription& query, const std::string& readerUsername,
                                      std::size_t offset, std::size_t limit) {
    Plan plan;
    auto& arguments = plan.arguments;
    plan.sql = std::string("SELECT ") + RecordTable::Columns + " FROM objects AS o WHERE o.seq IN (";
    for (std::size_t i = 0; i < query.groups.size(); ++i) {
        if (i > 0)
            plan.sql += " UNION ";
        plan.sql += group(query.groups[i], query.className, arguments);
    }
    plan.sql += ")";
    if (query.className == "Message") {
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
    plan.sql += order(query, arguments);
    plan.sql += " LIMIT " + parameter(arguments, static_cast<std::int64_t>(limit)) + " OFFSET " +
                parameter(arguments, static_cast<std::int64_t>(offset));
    return plan;
}

void QueryPlanner::Plan::bindTo(Statement& statement) const {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        int index = static_cast<int>(i + 1);
        if (auto* text = std::get_if<std::string>(&arguments[i]))
            statement.bind(index, *text);
        else
            statement.bind(index, std::get<std::int64_t>(arguments[i]));
    }
}

} // namespace backend::store
