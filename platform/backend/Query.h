#pragma once

#include "backend/Error.h"
#include "backend/Value.h"
#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace backend {

class Object;

// A question to the store about the records of one class. Conditions on one query must all hold;
// orQueryWithSubqueries() matches a record when any sub-query matches, and yields it once.
//
// Equality on a key that holds a list means the list contains the value. A find returns every match:
// the client pages through the store, it never stops at a default limit. Records of the class "_User"
// come back as backend::User objects.
class Query : public foundation::Object {
public:
    using Objects = std::vector<std::shared_ptr<backend::Object>>;
    using FindCompletion = std::function<void(std::optional<Objects> objects, std::optional<Error> error)>;

    static std::shared_ptr<Query> create(const std::string& className);
    // Sub-queries must all be on the same class; otherwise every find fails with an error.
    static std::shared_ptr<Query>
    orQueryWithSubqueries(const std::vector<std::shared_ptr<Query>>& subqueries);

    const std::string& className() const { return m_className; }

    // Conditions with a null file or object reference, or a list, make every find fail with an error.
    void whereKeyEqualTo(const std::string& key, Value value);
    // Ascending by a key, or by "createdAt"; ties keep the order of creation. Without an order, records
    // come in the order they were created.
    void orderByAscending(const std::string& key);

    // Completion later on the main run loop: the records (nothing on failure) and an error.
    void findObjectsInBackground(FindCompletion completion);
    // Blocks until the store answers: the first record, or nothing (not found or failed).
    std::shared_ptr<backend::Object> getFirstObject();
    std::shared_ptr<backend::Object> getFirstObject(std::optional<Error>& error);

    // --- Used by the client. ---
    using Condition = std::pair<std::string, Value>;
    // One group per sub-query (a plain query is one group); each group's conditions must all hold.
    const std::vector<std::vector<Condition>>& groups() const { return m_groups; }
    const std::optional<std::string>& orderKey() const { return m_orderKey; }
    // Set when the query could never be answered (mixed classes in an OR, for one).
    const std::optional<std::string>& problem() const { return m_problem; }

private:
    explicit Query(std::string className);

    std::string m_className;
    std::vector<std::vector<Condition>> m_groups;
    std::optional<std::string> m_orderKey;
    std::optional<std::string> m_problem;
};

} // namespace backend
