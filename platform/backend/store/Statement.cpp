/*
 * Owns one prepared SQLite statement and passes every SQLite result code through check. check lets
 * OK, ROW and DONE pass and throws StoreFailure with storeUnreachable for any other code. step
 * also turns a constraint violation into saveRefused, and it resets the statement after any
 * failure so it can run again. Every bind uses SQLITE_TRANSIENT, so SQLite copies the bytes and
 * the caller's buffer may go away right after the call.
 */
#include "backend/store/Statement.h"

#include "backend/store/StoreFailure.h"

#include <sqlite3.h>

namespace backend::store {

static void check(sqlite3* database, int code) {
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
        return;
    (void)database;
    // Busy after the timeout, I/O and corruption all mean the same to a caller: the store is out of reach.
    throw StoreFailure(Error::storeUnreachable(), code);
}

Statement::Statement(sqlite3* database, const std::string& sql) : m_database(database) {
    // The length is passed explicitly, so the SQL is taken by its size rather than up to a
    // terminator. A preparation failure throws from the constructor.
    check(database,
          sqlite3_prepare_v2(database, sql.c_str(), static_cast<int>(sql.size()), &m_statement, nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(m_statement);
}

Statement& Statement::bind(int index, const std::string& text) {
    check(m_database, sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                                        SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, double number) {
    check(m_database, sqlite3_bind_double(m_statement, index, number));
    return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
    check(m_database, sqlite3_bind_int64(m_statement, index, number));
    return *this;
}

Statement& Statement::bindBlob(int index, const void* data, std::size_t size) {
    // With a size of zero the data pointer may be null, so a zero-length blob is bound explicitly.
    // It is not NULL, and so it satisfies the NOT NULL body and data columns.
    if (size == 0) {
        // An empty file is still a value, not a missing one.
        check(m_database, sqlite3_bind_zeroblob(m_statement, index, 0));
        return *this;
    }
    check(m_database, sqlite3_bind_blob64(m_statement, index, data, size, SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(m_database, sqlite3_bind_null(m_statement, index));
    return *this;
}

bool Statement::step() {
    int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // The extended code is read first and then the statement is reset, so that the same statement
    // can be stepped again after the failure.
    int extended = sqlite3_extended_errcode(m_database);
    sqlite3_reset(m_statement);
    // Masking with 0xff takes the primary code out of an extended one. For example,
    // SQLITE_CONSTRAINT_UNIQUE (2067) & 0xff is 19, which is SQLITE_CONSTRAINT, so a duplicate
    // objects.id is reported as a refused save.
    if ((code & 0xff) == SQLITE_CONSTRAINT)
        throw StoreFailure(Error::saveRefused(), extended);
    check(m_database, code);
    return false;
}

void Statement::run() {
    // Rows that come back are discarded; a failure throws from step.
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(m_statement);
    // Clearing the bindings sets every parameter to NULL, so nothing bound for the last run
    // carries over into the next.
    sqlite3_clear_bindings(m_statement);
}

std::string Statement::text(int column) const {
    auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    int size = sqlite3_column_bytes(m_statement, column);
    // A NULL column gives a null pointer, which is read as an empty string.
    return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

double Statement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

std::vector<std::uint8_t> Statement::blob(int column) const {
    auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_statement, column));
    int size = sqlite3_column_bytes(m_statement, column);
    // A NULL blob and a zero-length blob both read back as an empty vector.
    if (!data || size <= 0)
        return {};
    return std::vector<std::uint8_t>(data, data + size);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

} // namespace backend::store
