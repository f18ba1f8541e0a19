/*
 * Registers application ids with their client keys and checks them, storing each key only as its
 * digest; a check hashes the given key and looks for a row with both values.
 */
#include "backend/store/ApplicationTable.h"

#include "backend/store/Database.h"
#include "backend/store/Digest.h"

namespace backend::store {

// OR IGNORE skips a row that conflicts with the table's constraints instead of failing.
void ApplicationTable::registerApplication(const std::string& applicationId, const std::string& clientKey) {
    auto digest = Digest::of(clientKey);
    auto& statement =
        m_database.statement("INSERT OR IGNORE INTO applications (application_id, key_hash) VALUES (?1, ?2)");
    statement.bind(1, applicationId).bindBlob(2, digest.data(), digest.size());
    statement.run();
}

bool ApplicationTable::isRegistered(const std::string& applicationId, const std::string& clientKey) {
    auto digest = Digest::of(clientKey);
    auto& statement =
        m_database.statement("SELECT 1 FROM applications WHERE application_id = ?1 AND key_hash = ?2");
    statement.bind(1, applicationId).bindBlob(2, digest.data(), digest.size());
    // One row is enough to answer. The reset keeps the statement from being left mid-read.
    bool found = statement.step();
    statement.reset();
    return found;
}

} // namespace backend::store
