#include "backend/store/Schema.h"

#include "backend/store/Database.h"
#include "backend/store/Transaction.h"

namespace backend::store {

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
    " token_hash BLOB PRIMARY KEY, user_id TEXT NOT NULL, created_at REAL NOT NULL)",
    "CREATE INDEX IF NOT EXISTS sessions_by_user ON sessions (user_id)",
    "CREATE TABLE IF NOT EXISTS files ("
    " id TEXT PRIMARY KEY, name TEXT NOT NULL, owner TEXT NOT NULL, data BLOB NOT NULL)",
};

void Schema::create(Database& database) {
    Transaction transaction(database);
    for (auto* sql : statements)
        database.execute(sql);
    transaction.commit();
}

} // namespace backend::store
