/*
 * Creates every table and index the store uses if it is absent, then brings the sessions table of
 * an older store up to date. The whole setup runs in one transaction, so a store is left either
 * fully set up or as it was. Because each statement uses IF NOT EXISTS, running create on a store
 * that already exists changes nothing.
 */
#include "backend/store/Schema.h"

#include "backend/store/Database.h"
#include "backend/store/Transaction.h"

namespace backend::store {

// terms_lookup serves look-ups by class, key and term. terms_by_object serves deleting one
// record's terms for one key. objects_by_class serves reading a class in seq order. The sessions
// definition already has used_at, so only older files need addSessionUse.
static const char* const statements[] = {
    "CREATE TABLE IF NOT EXISTS applications ("
    " application_id TEXT NOT NULL, key_hash BLOB NOT NULL, PRIMARY KEY (application_id, key_hash)"
    ") WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS objects ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, class TEXT NOT NULL,"
    " owner TEXT NOT NULL, created_at REAL NOT NULL, updated_at REAL NOT NULL, body BLOB NOT NULL)",
    "CREATE INDEX IF NOT EXISTS objects_by_class ON objects (class, seq)",
    "CREATE TABLE IF NOT EXISTS terms ("
    " object_seq INTEGER NOT NULL REFERENCES objects (seq), class TEXT NOT NULL, key TEXT NOT NULL,"
    " term TEXT NOT NULL, position INTEGER NOT NULL, number REAL)",
    "CREATE INDEX IF NOT EXISTS terms_lookup ON terms (class, key, term, object_seq)",
    "CREATE INDEX IF NOT EXISTS terms_by_object ON terms (object_seq, key)",
    "CREATE TABLE IF NOT EXISTS accounts ("
    " user_id TEXT PRIMARY KEY, username TEXT NOT NULL UNIQUE, email TEXT NOT NULL, password_hash TEXT NOT "
    "NULL)",
    "CREATE TABLE IF NOT EXISTS sessions ("
    " token_hash BLOB PRIMARY KEY, user_id TEXT NOT NULL, created_at REAL NOT NULL, used_at REAL NOT NULL)",
    "CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions (user_id)",
    "CREATE TABLE IF NOT EXISTS login_failures ("
    " username TEXT PRIMARY KEY, failures INTEGER NOT NULL, closed_until REAL NOT NULL,"
    " last_failure REAL NOT NULL)",
    // Values the store keeps about itself (the decoy password hash).
    "CREATE TABLE IF NOT EXISTS store_values (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS files ("
    " id TEXT PRIMARY KEY, name TEXT NOT NULL, owner TEXT NOT NULL, data BLOB NOT NULL)",
};

// Stores made before sessions recorded their last use: each session counts as used when it began.
static void addSessionUse(Database& database) {
    auto& column = database.statement("SELECT 1 FROM pragma_table_info('sessions') WHERE name = 'used_at'");
    bool present = column.step();
    column.reset();
    if (present)
        return;
    // SQLite adds a NOT NULL column only together with a default, so the default 0 is filled in
    // first and each row then gets its created_at.
    database.execute("ALTER TABLE sessions ADD COLUMN used_at REAL NOT NULL DEFAULT 0");
    database.execute("UPDATE sessions SET used_at = created_at");
}

void Schema::create(Database& database) {
    // The commit is reached only after every statement and the upgrade have succeeded; a throw
    // anywhere skips it.
    Transaction transaction(database);
    for (auto* sql : statements)
        database.execute(sql);
    addSessionUse(database);
    transaction.commit();
}

} // namespace backend::store
