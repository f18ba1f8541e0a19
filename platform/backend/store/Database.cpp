#include "backend/store/Database.h"

#include "backend/store/Schema.h"
#include "backend/store/StoreFailure.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace backend::store {

namespace {

// The store holds every e-mail, message and password hash: its file and SQLite's companion files are
// the owner's only. SQLite gives the companions the mode of the main file, so the main file is made
// owner-only before SQLite first opens it, and files left wider by an older version are narrowed.
void protectFiles(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        struct stat status {};
        if (::fstat(fd, &status) == 0 && (status.st_mode & 077) != 0)
            ::fchmod(fd, status.st_mode & 0700);
        ::close(fd);
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        auto companion = path.string() + suffix;
        struct stat status {};
        if (::lstat(companion.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            (status.st_mode & 077) != 0)
            ::chmod(companion.c_str(), status.st_mode & 0700);
    }
}

} // namespace

Database::Database(const std::filesystem::path& path, const StoreOptions& options) {
    protectFiles(path);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(path.c_str(), &m_handle, flags, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_close(m_handle);
        m_handle = nullptr;
        throw StoreFailure(Error::storeUnreachable(), code);
    }
    try {
        configure(options);
        Schema::create(*this);
    } catch (...) {
        m_statements.clear();
        sqlite3_close(m_handle);
        m_handle = nullptr;
        throw;
    }
}

Database::~Database() {
    m_statements.clear();
    sqlite3_close(m_handle);
}

void Database::configure(const StoreOptions& options) {
    sqlite3_busy_timeout(m_handle, options.busyTimeoutMilliseconds);
    sqlite3_extended_result_codes(m_handle, 1);
    execute("PRAGMA journal_mode = WAL");
    execute(options.durableWrites ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF");
    execute("PRAGMA foreign_keys = ON");
    // Reads straight from the mapped file, and a page cache big enough for the index terms, keep a
    // find among many users fast.
    execute("PRAGMA mmap_size = 1073741824");
    execute("PRAGMA cache_size = -32768");
    sqlite3_wal_hook(m_handle, didCommitToLog, this);
}

int Database::didCommitToLog(void* database, sqlite3* handle, const char* name, int pages) {
    ++static_cast<Database*>(database)->m_writtenCommits;
    // This hook takes the place of SQLite's automatic checkpoint, so it checkpoints as that would.
    constexpr int AutomaticCheckpointPages = 1000;
    if (pages >= AutomaticCheckpointPages)
        sqlite3_wal_checkpoint_v2(handle, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

Statement& Database::statement(const std::string& sql) {
    auto found = m_statements.find(sql);
    if (found == m_statements.end())
        found = m_statements.emplace(sql, std::make_unique<Statement>(m_handle, sql)).first;
    found->second->reset();
    return *found->second;
}

std::int64_t Database::otherCommits() {
    auto& version = statement("PRAGMA data_version");
    version.step();
    auto commits = version.integer(0);
    version.reset();
    return commits;
}

std::int64_t Database::ownChanges() const {
    return sqlite3_total_changes64(m_handle);
}

void Database::resetStatements() {
    for (auto& [sql, statement] : m_statements)
        statement->reset();
}

void Database::execute(const char* sql) {
    Statement(m_handle, sql).run();
}

} // namespace backend::store
