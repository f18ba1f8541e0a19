/*
 * Reads and writes rows of the files table, keyed by file id, through statements the Database
 * hands out. insert looks the id up first: an existing row is kept when its owner matches and is
 * refused with accessDenied otherwise, so storing the same file twice writes nothing. data and row
 * each give nothing when no row has the id.
 */
#include "backend/store/FileTable.h"

#include "backend/store/Database.h"
#include "backend/store/StoreFailure.h"

namespace backend::store {

void FileTable::insert(const FileUpload& file, const std::string& owner) {
    auto& existing = m_database.statement("SELECT owner FROM files WHERE id = ?1");
    existing.bind(1, file.fileId);
    if (existing.step()) {
        auto storedOwner = existing.text(0);
        // The owner is copied out before the reset, and the statement is reset before the method
        // throws or returns.
        existing.reset();
        if (storedOwner != owner)
            throw StoreFailure(Error::accessDenied());
        return;
    }
    auto& statement =
        m_database.statement("INSERT INTO files (id, name, owner, data) VALUES (?1, ?2, ?3, ?4)");
    statement.bind(1, file.fileId).bind(2, file.name).bind(3, owner);
    // The data is dereferenced without a check, so every upload must carry data.
    statement.bindBlob(4, file.data->data(), file.data->size());
    statement.run();
}

std::optional<std::vector<std::uint8_t>> FileTable::data(const std::string& fileId) {
    auto& statement = m_database.statement("SELECT data FROM files WHERE id = ?1");
    statement.bind(1, fileId);
    if (!statement.step())
        return std::nullopt;
    auto data = statement.blob(0);
    statement.reset();
    return data;
}

std::optional<std::int64_t> FileTable::row(const std::string& fileId) {
    auto& statement = m_database.statement("SELECT rowid FROM files WHERE id = ?1");
    statement.bind(1, fileId);
    if (!statement.step())
        return std::nullopt;
    auto row = statement.integer(0);
    statement.reset();
    return row;
}

} // namespace backend::store
