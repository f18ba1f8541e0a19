#pragma once

namespace backend::store {

class Database;

// One write transaction, taken at once (BEGIN IMMEDIATE) so that two processes never both hold a read
// lock they then try to upgrade. Rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& m_database;
    bool m_open = true;
};

} // namespace backend::store
