#include "backend/Query.h"

#include "backend/BackgroundRequest.h"
#include "backend/Client.h"
#include "backend/Object.h"
#include "backend/Result.h"
#include "backend/ValueCoder.h"
#include "backend/store/Store.h"

#include <set>

namespace backend {

Query::Query(std::string className) : m_className(std::move(className)) {}

std::shared_ptr<Query> Query::create(const std::string& className) {
    auto query = std::shared_ptr<Query>(new Query(className));
    query->m_groups.emplace_back();
    return query;
}

std::shared_ptr<Query> Query::orQueryWithSubqueries(const std::vector<std::shared_ptr<Query>>& subqueries) {
    auto query = std::shared_ptr<Query>(
        new Query(subqueries.empty() ? std::string() : subqueries.front()->className()));
    if (subqueries.empty())
        query->m_problem = "An OR query needs at least one sub-query.";
    for (auto& subquery : subqueries) {
        if (subquery->className() != query->m_className)
            query->m_problem = "The sub-queries of an OR query must all be on one class.";
        if (subquery->m_problem)
            query->m_problem = subquery->m_problem;
        query->m_groups.insert(query->m_groups.end(), subquery->m_groups.begin(), subquery->m_groups.end());
    }
    return query;
}

void Query::whereKeyEqualTo(const std::string& key, Value value) {
    if (value.isList())
        m_problem = "A query cannot ask for equality with a list.";
    else if (value.isNull())
        m_problem = "A query cannot ask for equality with nothing.";
    // (A or B) and C is (A and C) or (B and C): the condition joins every group.
    for (auto& group : m_groups)
        group.emplace_back(key, value);
}

void Query::orderByAscending(const std::string& key) {
    m_orderKey = key;
}

static store::QueryDescription descriptionOf(const Query& query) {
    store::QueryDescription description;
    description.className = query.className();
    description.orderKey = query.orderKey();
    for (auto& group : query.groups()) {
        std::vector<store::QueryDescription::Condition> conditions;
        for (auto& [key, value] : group)
            conditions.emplace_back(key, ValueCoder::encode(value));
        description.groups.push_back(std::move(conditions));
    }
    return description;
}

static std::optional<Error> problemOf(const Query& query, const Client& client) {
    if (auto problem = client.configurationError())
        return problem;
    if (query.problem())
        return Error::invalidQuery(*query.problem());
    return std::nullopt;
}

// Whether a record's place in the order can change after it was created: then a record saved
// between two pages can move across the boundary and come back in a later page.
static bool hasMovingOrder(const store::QueryDescription& description) {
    return description.orderKey && *description.orderKey != "createdAt";
}

// Every page until one comes back short, each page starting after the last record of the one before;
// each page's records become objects as it arrives. The store yields each record once; only an order
// that moves records needs checking for a second copy.
static Result<Query::Objects> findAll(store::Store& store, const store::Credentials& credentials,
                                      const store::QueryDescription& description, std::size_t pageSize) {
    Query::Objects objects;
    std::set<std::string> seen;
    bool checkSeen = hasMovingOrder(description);
    std::optional<store::FindPosition> after;
    for (;;) {
        auto page = store.findPage(credentials, description, after, pageSize, store::FindReading::EveryPage);
        if (!page.ok())
            return page.error();
        auto& found = page.value().records;
        for (auto& record : found) {
            if (!checkSeen || seen.insert(record.objectId).second)
                objects.push_back(ValueCoder::makeObject(std::move(record)));
        }
        if (found.size() < pageSize)
            return objects;
        after = std::move(page.value().last);
    }
}

void Query::findObjectsInBackground(FindCompletion completion) {
    auto& client = Client::shared();
    if (auto problem = problemOf(*this, client)) {
        BackgroundRequest::later([problem, completion = std::move(completion)] {
            if (completion)
                completion(std::nullopt, problem);
        });
        return;
    }
    // The records become objects on the worker too: a large answer costs the main loop only its hand-over.
    std::function<Result<Objects>()> work = [store = client.store(), credentials = client.credentials(),
                                             description = descriptionOf(*this),
                                             pageSize = client.findPageSize()]() -> Result<Objects> {
        return findAll(*store, credentials, description, pageSize);
    };
    std::function<void(Result<Objects>)> done = [weakClient = std::weak_ptr<Client>(Client::sharedPointer()),
                                                 completion = std::move(completion)](Result<Objects> result) {
        if (!result.ok()) {
            if (auto client = weakClient.lock())
                client->noteRequestError(result.error());
        }
        if (!completion)
            return;
        if (!result.ok())
            completion(std::nullopt, result.error());
        else
            completion(std::move(result.value()), std::nullopt);
    };
    BackgroundRequest::run(std::move(work), std::move(done));
}

std::shared_ptr<backend::Object> Query::getFirstObject() {
    std::optional<Error> ignored;
    return getFirstObject(ignored);
}

std::shared_ptr<backend::Object> Query::getFirstObject(std::optional<Error>& error) {
    auto& client = Client::shared();
    error = problemOf(*this, client);
    if (error)
        return nullptr;
    auto page = client.store()->findPage(client.credentials(), descriptionOf(*this), std::nullopt, 1);
    if (!page.ok()) {
        error = page.error();
        client.noteRequestError(page.error());
        return nullptr;
    }
    if (page.value().records.empty())
        return nullptr;
    return ValueCoder::makeObject(std::move(page.value().records.front()));
}

} // namespace backend
