/*
 * Reads and writes named text values in the store_values table through statements the database
 * hands out by their SQL text; a look-up gives nothing when no row matches, and a write inserts or
 * replaces.
 */
#include "backend/store/StoreValueTable.h"

#include "backend/store/Database.h"

namespace backend::store {

std::optional<std::string> StoreValueTable::value(const std::string& name) {
    auto& statement = m_database.statement("SELECT value FROM store_values WHERE name = ?1");
    statement.bind(1, name);
    if (!statement.step())
        return std::nullopt;
    auto value = statement.text(0);
    // Reset after reading so the statement can be run again by the next look-up.
    statement.reset();
    return value;
}

void StoreValueTable::setValue(const std::string& name, const std::string& value) {
    auto& statement =
        m_database.statement("INSERT OR REPLACE INTO store_values (name, value) VALUES (?1, ?2)");
    statement.bind(1, name).bind(2, value);
    statement.run();
}

} // namespace backend::store
