#pragma once

#include "backend/store/StoredRecord.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace backend::store {

class Database;
class Statement;

// Records and their index terms. Callers hold the transaction. A record whose values or index would
// hold more than RecordLimits allows is refused (StoreFailure) before anything of it is written.
class RecordTable {
public:
    // The columns every record read selects, in this order.
    static constexpr const char* Columns =
        "o.seq, o.id, o.class, o.owner, o.created_at, o.updated_at, o.body";

    explicit RecordTable(Database& database) : m_database(database) {}

    std::optional<StoredRecord> findById(const std::string& objectId);
    StoredRecord insert(const std::string& className, const std::string& objectId, const std::string& owner,
                        const nlohmann::json& values, double now);
    // Sets the changed keys; the others keep their values.
    void update(StoredRecord& record, const nlohmann::json& changes, double now);

    // Reads the current row of a statement that selected Columns.
    static StoredRecord read(const Statement& statement);

private:
    void writeTerms(std::int64_t seq, const std::string& className, const std::string& key,
                    const nlohmann::json& value);
    void removeTerms(std::int64_t seq, const std::string& key);
    void writeTerm(std::int64_t seq, const std::string& className, const std::string& key,
                   const nlohmann::json& scalar, std::int64_t position);

    Database& m_database;
};

} // namespace backend::store
