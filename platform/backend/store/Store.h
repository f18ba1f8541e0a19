#pragma once

#include "backend/Error.h"
#include "backend/Result.h"
#include "backend/store/Account.h"
#include "backend/store/AnswerReadAhead.h"
#include "backend/store/Credentials.h"
#include "backend/store/FaultInjector.h"
#include "backend/store/FindPage.h"
#include "backend/store/QueryDescription.h"
#include "backend/store/RecordData.h"
#include "backend/store/SaveRequest.h"
#include "backend/store/Session.h"
#include "backend/store/StoreOptions.h"
#include "backend/store/StoredFileReader.h"
#include "backend/store/StoredRecord.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace backend::store {

class Database;
class Statement;

// The embedded store: one SQLite file that several processes share. Every request is checked against
// the registered applications and, where it needs one, the session; the access rules are applied here,
// never trusted to the client. Safe to call from any thread (requests run one at a time per Store).
class Store {
public:
    using Data = std::vector<std::uint8_t>;

    Store(std::filesystem::path path, StoreOptions options);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    FaultInjector& faults() { return m_faults; }

    std::optional<Error> registerApplication(const std::string& applicationId, const std::string& clientKey);

    // The entry is the new user's record: its built-in fields and its keyed values.
    Result<Session> signUp(const Credentials& credentials, const SaveEntry& user,
                           const std::vector<FileUpload>& files);
    Result<Session> logIn(const Credentials& credentials, const std::string& username,
                          const std::string& password);
    std::optional<Error> logOut(const Credentials& credentials);

    // A save whose every value equals what the store holds (no new record, file, name, e-mail or
    // password) writes nothing and syncs nothing, and succeeds as any other.
    Result<std::vector<SavedRecord>> save(const Credentials& credentials, const SaveRequest& request);
    // Up to `limit` records of the answer in the query's order, skipping the first `offset`: a first look.
    Result<std::vector<RecordData>> find(const Credentials& credentials, const QueryDescription& query,
                                         std::size_t offset, std::size_t limit);
    // The page of up to `limit` records that follows a position in the query's order (the first page
    // when there is none). Paging through a whole answer this way reads each record once: a record
    // saved or added meanwhile moves no other across a page boundary. A caller that reads every page
    // says so: the answer is then read once, with its first page (see FindReading).
    Result<FindPage> findPage(const Credentials& credentials, const QueryDescription& query,
                              const std::optional<FindPosition>& after, std::size_t limit,
                              FindReading reading = FindReading::OnePage);
    Result<Data> fetchFile(const Credentials& credentials, const std::string& fileId);
    // The same file's data to be read a chunk at a time, on any thread, without holding the store.
    Result<std::shared_ptr<StoredFileReader>> openFile(const Credentials& credentials,
                                                       const std::string& fileId);

    // How many of this store's requests wrote to the file (each a synced commit when writes are
    // durable); for tests that check a request wrote nothing.
    std::uint64_t writtenCommits();

private:
    struct Caller;
    Database& database();
    void finishRequest();
    AnswerReadAhead::StoreVersion storeVersion();
    Caller checkApplication(const Credentials& credentials);
    Caller checkSession(const Credentials& credentials);
    double now() const;
    // The saved records as they are when nothing in the request changes them; nothing otherwise.
    std::optional<std::vector<SavedRecord>> unchangedSave(const Account& caller, const SaveRequest& request);
    SavedRecord saveEntry(const Caller& caller, const SaveEntry& entry,
                          const std::optional<std::string>& passwordHash, double now);
    void applyAccountChanges(const Caller& caller, const SaveEntry& entry,
                             const std::optional<std::string>& passwordHash, nlohmann::json& changes);
    static RecordData ownRecord(const StoredRecord& record, const Account& account);
    // The found row as the caller may see it.
    static RecordData readFound(const Statement& statement, const Account& caller);
    template <typename Answer, typename Read>
    Result<Answer> findWith(const Credentials& credentials, const QueryDescription& query, Read&& read);
    std::string loadDecoyHash(Database& database);

    std::filesystem::path m_path;
    StoreOptions m_options;
    FaultInjector m_faults;
    std::mutex m_mutex;
    std::unique_ptr<Database> m_database;
    AnswerReadAhead m_readAhead;
    // A hash of no one's password, verified for unknown names.
    std::string m_decoyHash;
};

} // namespace backend::store
