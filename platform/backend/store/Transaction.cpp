#include "backend/store/Transaction.h"

#include "backend/store/Database.h"
#include "backend/store/StoreFailure.h"

namespace backend::store {

Transaction::Transaction(Database& database) : m_database(database) {
    m_database.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    try {
        m_database.execute("ROLLBACK");
    } catch (const StoreFailure&) {
        // SQLite has already rolled back when a statement failed badly enough to refuse this.
    }
}

void Transaction::commit() {
    m_database.execute("COMMIT");
    m_open = false;
}

} // namespace backend::store
