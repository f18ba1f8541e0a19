#pragma once

#include "backend/store/Statement.h"
#include "backend/store/StoreOptions.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct sqlite3;

namespace backend::store {

// One connection to the store's SQLite file: write-ahead log so that several processes share it, full
// sync so that a committed save survives a crash, a busy timeout for other processes' writes, and the
// schema made on first use. Prepared statements are kept for reuse. Not thread-safe: the Store
// serialises its requests.
class Database {
public:
    // Throws StoreFailure when the file cannot be opened or set up.
    Database(const std::filesystem::path& path, const StoreOptions& options);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A prepared statement for this SQL text, reset and ready for bindings. The SQL is always the
    // store's own text; values go in through the bindings.
    Statement& statement(const std::string& sql);
    // For the store's own fixed statements that take no values (schema, transactions).
    void execute(const char* sql);
    // Ends every statement left mid-way, so that none keeps an old read snapshot open.
    void resetStatements();
    // How many transactions of this connection wrote to the file: each one a synced commit when
    // writes are durable.
    std::uint64_t writtenCommits() const { return m_writtenCommits; }
    // Grows whenever another connection (of this process or another) commits to the file.
    std::int64_t otherCommits();
    // Grows with every row this connection inserts, changes or deletes.
    std::int64_t ownChanges() const;

private:
    void configure(const StoreOptions& options);
    static int didCommitToLog(void* database, sqlite3* handle, const char* name, int pages);

    sqlite3* m_handle = nullptr;
    std::map<std::string, std::unique_ptr<Statement>> m_statements;
    std::uint64_t m_writtenCommits = 0;
};

} // namespace backend::store
