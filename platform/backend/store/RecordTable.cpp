/*
 * Keeps each record as a row of objects and each of its indexable values as rows of terms, both
 * written inside the caller's transaction. insert and update first pack the values and pass them
 * through RecordLimits, so a refused record leaves neither table touched. Only after that is the
 * row written and each top-level key expanded into term rows. update merges the changes over the
 * stored values and rewrites the terms of the changed keys only. read turns a row selected with
 * Columns back into a StoredRecord.
 */
#include "backend/store/RecordTable.h"

#include "backend/store/Database.h"
#include "backend/store/RecordLimits.h"
#include "backend/store/StoredValue.h"

namespace backend::store {

using nlohmann::json;

// The column numbers follow the order of Columns (seq, id, class, owner, created_at, updated_at,
// body), so changing one means changing the other.
StoredRecord RecordTable::read(const Statement& statement) {
    StoredRecord record;
    record.seq = statement.integer(0);
    record.owner = statement.text(3);
    record.data.objectId = statement.text(1);
    record.data.className = statement.text(2);
    record.data.createdAt = statement.real(4);
    record.data.updatedAt = statement.real(5);
    record.data.packedValues = statement.blob(6);
    return record;
}

std::optional<StoredRecord> RecordTable::findById(const std::string& objectId) {
    // The statement comes back by reference from the database, so it is bound fresh here and reset
    // once its row has been read.
    auto& statement =
        m_database.statement(std::string("SELECT ") + Columns + " FROM objects AS o WHERE o.id = ?1");
    statement.bind(1, objectId);
    if (!statement.step())
        return std::nullopt;
    auto record = read(statement);
    statement.reset();
    return record;
}

StoredRecord RecordTable::insert(const std::string& className, const std::string& objectId,
                                 const std::string& owner, const json& values, double now) {
    auto& statement =
        m_database.statement("INSERT INTO objects (id, class, owner, created_at, updated_at, body) "
                             "VALUES (?1, ?2, ?3, ?4, ?4, ?5) RETURNING seq");
    StoredRecord record;
    record.owner = owner;
    record.data = {className, objectId, now, now, {}};
    // setValues packs the values into packedValues, which is the body written below and what
    // checkRecord measures.
    record.data.setValues(values);
    auto& body = record.data.packedValues;
    // Both limits are checked before any bind or step, so a refused record throws StoreFailure
    // with nothing inserted.
    RecordLimits::checkRecord(body);
    RecordLimits::checkIndex(className, values);
    statement.bind(1, objectId)
        .bind(2, className)
        .bind(3, owner)
        .bind(4, now)
        .bindBlob(5, body.data(), body.size());
    statement.step();
    record.seq = statement.integer(0);
    statement.reset();
    // Terms need the new seq as object_seq, so they can only be written after the insert has
    // stepped.
    for (auto& [key, value] : values.items())
        writeTerms(record.seq, className, key, value);
    return record;
}

void RecordTable::update(StoredRecord& record, const json& changes, double now) {
    // Changes replace whole top-level keys: a changed nested object or list is stored as given,
    // not merged with the old one.
    auto values = record.data.values();
    for (auto& [key, value] : changes.items())
        values[key] = value;
    record.data.setValues(values);
    auto& body = record.data.packedValues;
    // Before the index is touched: a record over the bound costs no more than its packing.
    RecordLimits::checkRecord(body);
    RecordLimits::checkIndex(record.data.className, values);
    // Each changed key loses all its term rows before new ones are written. For example, a list
    // [a, b] changed to [c] deletes two rows and writes one at position 0, while unchanged keys
    // keep their rows.
    for (auto& [key, value] : changes.items()) {
        removeTerms(record.seq, key);
        writeTerms(record.seq, record.data.className, key, value);
    }
    record.data.updatedAt = now;
    // The new body is written last. Since the caller holds the transaction, a failure anywhere
    // here leaves the terms and the body as they were.
    auto& statement = m_database.statement("UPDATE objects SET body = ?1, updated_at = ?2 WHERE seq = ?3");
    statement.bindBlob(1, body.data(), body.size()).bind(2, now).bind(3, record.seq);
    statement.run();
}

void RecordTable::writeTerms(std::int64_t seq, const std::string& className, const std::string& key,
                             const json& value) {
    // A value that is not a list gets a single row at position -1; the items of a list get
    // positions 0, 1, 2 and so on, in order.
    if (!value.is_array()) {
        writeTerm(seq, className, key, value, -1);
        return;
    }
    std::int64_t position = 0;
    for (auto& item : value)
        writeTerm(seq, className, key, item, position++);
}

void RecordTable::writeTerm(std::int64_t seq, const std::string& className, const std::string& key,
                            const json& scalar, std::int64_t position) {
    auto term = StoredValue::term(scalar);
    // A value for which StoredValue gives no term is not indexed at all.
    if (!term)
        return;
    auto& statement = m_database.statement(
        "INSERT INTO terms (object_seq, class, key, term, position, number) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    statement.bind(1, seq).bind(2, className).bind(3, key).bind(4, *term).bind(5, position);
    // The number column holds numbers as they are, booleans as 1.0 or 0.0, and an object's
    // "seconds" member. Any other value gets no number bound by this call.
    if (scalar.is_number())
        statement.bind(6, scalar.get<double>());
    else if (scalar.is_boolean())
        statement.bind(6, scalar.get<bool>() ? 1.0 : 0.0);
    else if (scalar.is_object() && scalar.contains("seconds"))
        statement.bind(6, scalar["seconds"].get<double>());
    statement.run();
}

void RecordTable::removeTerms(std::int64_t seq, const std::string& key) {
    auto& statement = m_database.statement("DELETE FROM terms WHERE object_seq = ?1 AND key = ?2");
    statement.bind(1, seq).bind(2, key);
    statement.run();
}

} // namespace backend::store
