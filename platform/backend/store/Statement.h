#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace backend::store {

// One prepared SQLite statement. Values only ever reach SQL through the bind calls. A failure throws
// StoreFailure.
class Statement {
public:
    Statement(sqlite3* database, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQLite.
    Statement& bind(int index, const std::string& text);
    Statement& bind(int index, double number);
    Statement& bind(int index, std::int64_t number);
    Statement& bindBlob(int index, const void* data, std::size_t size);
    Statement& bindNull(int index);

    // True when a row is ready to read, false when the statement is done.
    bool step();
    // Runs to the end, for statements that return no rows.
    void run();
    // Ready for new bindings and a new run.
    void reset();

    // Columns count from 0.
    std::string text(int column) const;
    double real(int column) const;
    std::int64_t integer(int column) const;
    std::vector<std::uint8_t> blob(int column) const;
    bool isNull(int column) const;

private:
    sqlite3* m_database;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace backend::store
