/*
 * Serves each store request: work that needs the database runs under m_mutex and inside guarded,
 * which returns any StoreFailure as an Error, and finishRequest then resets the open statements.
 * Password hashing and verification are slow, so they run outside the lock, before it or between
 * two locked phases. The database opens lazily on first use and loads the decoy hash at the same
 * time. A save checks its entries and files before locking, then writes everything in one
 * transaction, unless nothing would change. findPage keeps the rest of a fully read answer so that
 * later pages need no new query.
 */
#include "backend/store/Store.h"

#include "backend/Date.h"
#include "backend/RandomIdentifier.h"
#include "backend/store/AccessRules.h"
#include "backend/store/AccountTable.h"
#include "backend/store/ApplicationTable.h"
#include "backend/store/Database.h"
#include "backend/store/FileTable.h"
#include "backend/store/LoginThrottle.h"
#include "backend/store/PasswordHasher.h"
#include "backend/store/QueryPlanner.h"
#include "backend/store/RecordTable.h"
#include "backend/store/Statement.h"
#include "backend/store/StoreFailure.h"
#include "backend/store/StoreValueTable.h"
#include "backend/store/Transaction.h"

#include <algorithm>
#include <cctype>

namespace backend::store {

using nlohmann::json;

namespace {

// 10,485,760 bytes is 10 MiB, applied to each file and to all the files of one request together.
constexpr std::size_t MaximumFileSize = 10'485'760;

bool isWellFormedKey(const std::string& text) {
    // Exactly 40 ASCII letters or digits; the cast to unsigned char keeps std::isalnum defined for
    // bytes above 127.
    return text.size() == 40 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c));
           });
}

// Runs one request: turns a StoreFailure into the returned error, and leaves no statement holding a
// read snapshot behind, so the next request sees other processes' writes.
template <typename Work>
auto guarded(Work&& work) -> decltype(work()) {
    // Calls nest, with an outer guard around the checks made before locking and an inner one
    // around the locked work. The inner one returns instead of throwing, so finishRequest still
    // runs after it. A failed allocation is reported as an unreachable store.
    try {
        return work();
    } catch (const StoreFailure& failure) {
        return failure.error();
    } catch (const std::bad_alloc&) {
        return Error::storeUnreachable();
    }
}

// The size limit holds for each file and for all the files of one request together, so one save
// cannot bring in several times what a file may hold.
void checkFiles(const std::vector<FileUpload>& files) {
    // For example, two files of 6 MiB each pass the check per file, but their total of 12 MiB is
    // over the limit and the request is refused.
    std::size_t total = 0;
    for (auto& file : files) {
        if (!file.data || !AccessRules::isWellFormedId(file.fileId))
            throw StoreFailure(Error::invalidValue("The file cannot be saved: it is malformed."));
        if (file.data->size() > MaximumFileSize)
            throw StoreFailure(Error::fileTooLarge());
        total += file.data->size();
    }
    if (total > MaximumFileSize)
        throw StoreFailure(Error::filesTooLarge());
}

} // namespace

// checkApplication returns a Caller with no account; checkSession fills in the signed-in account
// and its token.
struct Store::Caller {
    Account account;
    std::string sessionToken;
};

Store::Store(std::filesystem::path path, StoreOptions options)
    : m_path(std::move(path)), m_options(options) {}

Store::~Store() = default;

Database& Store::database() {
    // The injected unreachable fault is checked before the database is opened or used.
    if (m_faults.isUnreachable())
        throw StoreFailure(Error::storeUnreachable());
    if (!m_database) {
        auto database = std::make_unique<Database>(m_path, m_options);
        // The decoy hash is loaded before m_database is set, so if loading throws, the next call
        // tries to open the database again.
        m_decoyHash = loadDecoyHash(*database);
        m_database = std::move(database);
    }
    return *m_database;
}

std::string Store::loadDecoyHash(Database& database) {
    // Made once per store file (and again when the password cost changes), so that no log-in pays
    // for it: an unknown name then costs exactly one verification, like a known one.
    static const char* const name = "decoy_password_hash";
    PasswordHasher hasher(m_options.passwordCost);
    auto stored = StoreValueTable(database).value(name);
    // A stored hash made at the current cost is reused. Otherwise a hash of a random value is made
    // and stored in its own transaction.
    if (stored && !hasher.needsRehash(*stored))
        return *stored;
    auto fresh = hasher.hash(RandomIdentifier::hex(16));
    Transaction transaction(database);
    StoreValueTable(database).setValue(name, fresh);
    transaction.commit();
    return fresh;
}

void Store::finishRequest() {
    if (m_database)
        m_database->resetStatements();
}

Store::Caller Store::checkApplication(const Credentials& credentials) {
    if (!ApplicationTable(database()).isRegistered(credentials.applicationId, credentials.clientKey))
        throw StoreFailure(Error::unregisteredApplication());
    return {};
}

Store::Caller Store::checkSession(const Credentials& credentials) {
    checkApplication(credentials);
    if (credentials.sessionToken.empty())
        throw StoreFailure(Error::notSignedIn());
    auto account = AccountTable(database()).accountForSession(credentials.sessionToken, now());
    if (!account)
        throw StoreFailure(Error::invalidSession());
    return {*account, credentials.sessionToken};
}

double Store::now() const {
    // An injected clock replaces the system time when it is set.
    return m_options.clock ? m_options.clock() : Date::now().timeIntervalSince1970();
}

std::optional<Error> Store::registerApplication(const std::string& applicationId,
                                                const std::string& clientKey) {
    // Malformed keys are refused before the lock is taken and before the store is opened.
    if (!isWellFormedKey(applicationId) || !isWellFormedKey(clientKey))
        return Error::invalidConfiguration();
    std::lock_guard lock(m_mutex);
    auto result = guarded([&]() -> std::optional<Error> {
        ApplicationTable(database()).registerApplication(applicationId, clientKey);
        return std::nullopt;
    });
    finishRequest();
    return result;
}

RecordData Store::ownRecord(const StoredRecord& record, const Account& account) {
    // The e-mail address lives in the accounts table, not in the record body, so it is added only
    // to a copy of the record returned to its own user.
    auto data = record.data;
    auto values = data.values();
    values["email"] = account.email;
    data.setValues(values);
    return data;
}

Result<Session> Store::signUp(const Credentials& credentials, const SaveEntry& user,
                              const std::vector<FileUpload>& files) {
    return guarded([&]() -> Result<Session> {
        // If the name is missing the error names the user name; if only the password is missing,
        // it names the password.
        if (user.className != AccessRules::UserClass || !user.username || !user.password)
            throw StoreFailure(Error::missingField(user.username ? "password" : "user name"));
        AccessRules::checkEntry(user);
        auto username = AccessRules::newUsername(*user.username);
        checkFiles(files);
        // The slow hash happens before the store is locked, so other requests go on meanwhile.
        auto passwordHash = PasswordHasher(m_options.passwordCost).hash(*user.password);

        std::lock_guard lock(m_mutex);
        auto session = guarded([&]() -> Result<Session> {
            checkApplication(credentials);
            auto& db = database();
            Transaction transaction(db);
            AccountTable accounts(db);
            // An account under any of the forms returned for the new name refuses the sign-up.
            for (auto& taken : AccessRules::formsOfUsername(username)) {
                if (accounts.byUsername(taken))
                    throw StoreFailure(Error::usernameTaken());
            }
            RecordTable records(db);
            auto userId = user.objectId;
            // If the given id already belongs to a record, a random 10-character id is used
            // instead, and the account, the files and the record all take that id.
            if (records.findById(userId))
                userId = RandomIdentifier::alphanumeric(10);
            Account account{userId, username, user.email.value_or(""), passwordHash};
            accounts.insert(account);
            for (auto& file : files)
                FileTable(db).insert(file, userId);
            auto values = user.changes;
            // The accepted name overrides any username in the changes.
            values["username"] = username;
            auto now = this->now();
            // A user record is its own owner.
            auto record = records.insert(AccessRules::UserClass, userId, userId, values, now);
            auto token = accounts.createSession(userId, now);
            transaction.commit();
            return Session{ownRecord(record, account), token};
        });
        finishRequest();
        return session;
    });
}

Result<Session> Store::logIn(const Credentials& credentials, const std::string& username,
                             const std::string& password) {
    // The throttle key is worked out before the lock, because it depends only on the name given.
    auto throttledName = AccessRules::countedUsername(username);
    std::optional<Account> account;
    std::string decoyHash;
    {
        std::lock_guard lock(m_mutex);
        auto found = guarded([&]() -> std::optional<Error> {
            checkApplication(credentials);
            auto& db = database();
            Transaction transaction(db);
            // A name closed after repeated failures gets the same answer as a wrong password. An attempt
            // let through is counted now, before its password is checked (see LoginThrottle).
            if (!LoginThrottle(db).admit(throttledName, now()))
                return Error::invalidCredentials();
            AccountTable accounts(db);
            for (auto& name : AccessRules::usernamesToLogIn(username)) {
                // The first account found among the names returned by usernamesToLogIn is used.
                if ((account = accounts.byUsername(name)))
                    break;
            }
            // The transaction is committed even when no account is found, so the counted attempt
            // is kept.
            transaction.commit();
            // The hash is copied under the lock because database() may set m_decoyHash.
            decoyHash = m_decoyHash;
            return std::nullopt;
        });
        finishRequest();
        if (found)
            return *found;
    }
    // Verified outside the lock (it is slow on purpose). An unknown name costs the same as a wrong
    // password, and both give the same answer and count the same, so neither says whether the name
    // exists.
    PasswordHasher hasher(m_options.passwordCost);
    bool verified = hasher.verify(account ? account->passwordHash : decoyHash, password);
    if (!account || !verified)
        return Error::invalidCredentials();
    // A hash made at another cost is redone now, while the password is at hand.
    std::optional<std::string> newHash;
    if (hasher.needsRehash(account->passwordHash)) {
        // If rehashing fails, the error is dropped and the log-in goes on with the old hash kept.
        auto rehashed = guarded([&]() -> Result<std::string> { return hasher.hash(password); });
        if (rehashed.ok())
            newHash = rehashed.value();
    }

    std::lock_guard lock(m_mutex);
    auto session = guarded([&]() -> Result<Session> {
        auto& db = database();
        Transaction transaction(db);
        // The account may have gone between the two locked phases; a missing user record then gets
        // the same answer as a wrong password.
        auto record = RecordTable(db).findById(account->userId);
        if (!record)
            throw StoreFailure(Error::invalidCredentials());
        AccountTable accounts(db);
        if (newHash)
            accounts.replacePasswordHash(account->userId, account->passwordHash, *newHash);
        // A success is recorded under the same key that admit counted.
        LoginThrottle(db).recordSuccess(throttledName);
        auto token = accounts.createSession(account->userId, now());
        transaction.commit();
        return Session{ownRecord(*record, *account), token};
    });
    finishRequest();
    return session;
}

std::optional<Error> Store::logOut(const Credentials& credentials) {
    std::lock_guard lock(m_mutex);
    auto result = guarded([&]() -> std::optional<Error> {
        checkApplication(credentials);
        // Only the application is checked here, not the session.
        AccountTable(database()).endSession(credentials.sessionToken);
        return std::nullopt;
    });
    finishRequest();
    return result;
}

Result<std::vector<SavedRecord>> Store::save(const Credentials& credentials, const SaveRequest& request) {
    return guarded([&]() -> Result<std::vector<SavedRecord>> {
        // One hash slot is kept per entry, so passwordHashes[i] stays paired with entries[i] in
        // the write loop below.
        std::vector<std::optional<std::string>> passwordHashes;
        for (auto& entry : request.entries) {
            AccessRules::checkEntry(entry);
            passwordHashes.push_back(
                entry.password ? std::optional(PasswordHasher(m_options.passwordCost).hash(*entry.password))
                               : std::nullopt);
        }
        checkFiles(request.files);

        std::lock_guard lock(m_mutex);
        auto saved = guarded([&]() -> Result<std::vector<SavedRecord>> {
            auto caller = checkSession(credentials);
            // The injected refusal is checked after the session, so an unsigned caller still gets
            // the session error.
            if (m_faults.takeRefuseSave())
                throw StoreFailure(Error::saveRefused());
            // A save that changes nothing returns before the transaction opens, so it writes and
            // commits nothing.
            if (auto unchanged = unchangedSave(caller.account, request))
                return std::move(*unchanged);
            auto& db = database();
            Transaction transaction(db);
            // Files are inserted before the entries and are owned by the caller.
            for (auto& file : request.files)
                FileTable(db).insert(file, caller.account.userId);
            std::vector<SavedRecord> results;
            auto now = this->now();
            for (std::size_t i = 0; i < request.entries.size(); ++i)
                results.push_back(saveEntry(caller, request.entries[i], passwordHashes[i], now));
            // A throw from any entry skips the commit, so the files and the records of one request
            // are written together or not at all.
            transaction.commit();
            return results;
        });
        finishRequest();
        return saved;
    });
}

std::optional<std::vector<SavedRecord>> Store::unchangedSave(const Account& caller,
                                                             const SaveRequest& request) {
    // Uploaded files always need a write.
    if (!request.files.empty())
        return std::nullopt;
    RecordTable records(database());
    std::vector<SavedRecord> results;
    // Each entry must set no password and give no username or e-mail that differs from the
    // caller's, must name an existing record, and must match every stored value. Otherwise the
    // whole request falls back to a normal save. Access checks still run, so a write that would be
    // refused is refused here too.
    for (auto& entry : request.entries) {
        if (entry.password || (entry.username && *entry.username != caller.username) ||
            (entry.email && *entry.email != caller.email))
            return std::nullopt;
        auto existing = records.findById(entry.objectId);
        if (!existing)
            return std::nullopt;
        AccessRules::checkWrite(caller, entry, existing);
        auto values = existing->data.values();
        for (auto& [key, value] : entry.changes.items()) {
            auto stored = values.find(key);
            // Only the keys in the changes are compared. For example, changes {"score": 5} against
            // a stored score of 5 counts as unchanged and returns the stored dates, with updatedAt
            // not moved.
            if (stored == values.end() || *stored != value)
                return std::nullopt;
        }
        AccessRules::checkResult(caller, entry.className, values);
        results.push_back({existing->data.objectId, existing->data.createdAt, existing->data.updatedAt});
    }
    return results;
}

SavedRecord Store::saveEntry(const Caller& caller, const SaveEntry& entry,
                             const std::optional<std::string>& passwordHash, double now) {
    auto& db = database();
    RecordTable records(db);
    // When no record has this id, a new one is created under it.
    auto existing = records.findById(entry.objectId);
    AccessRules::checkWrite(caller.account, entry, existing);
    auto changes = entry.changes;
    if (entry.className == AccessRules::UserClass)
        applyAccountChanges(caller, entry, passwordHash, changes);
    if (existing) {
        // update replaces whole top-level keys in the same way as RecordTable::update, so
        // checkResult sees the record exactly as it will be stored.
        json merged = existing->data.values();
        merged.update(changes);
        AccessRules::checkResult(caller.account, entry.className, merged);
        records.update(*existing, changes, now);
        // records.update sets updatedAt to now on existing, which it takes by reference, so the
        // returned date is the new one.
        return {existing->data.objectId, existing->data.createdAt, existing->data.updatedAt};
    }
    AccessRules::checkResult(caller.account, entry.className, changes);
    auto record = records.insert(entry.className, entry.objectId, caller.account.userId, changes, now);
    return {record.data.objectId, record.data.createdAt, record.data.updatedAt};
}

void Store::applyAccountChanges(const Caller& caller, const SaveEntry& entry,
                                const std::optional<std::string>& passwordHash, json& changes) {
    auto& userId = caller.account.userId;
    // The username change is checked before any account field is written.
    AccessRules::checkUsernameChange(caller.account, entry);
    AccountTable accounts(database());
    if (entry.username)
        changes["username"] = *entry.username;
    if (entry.email)
        accounts.setEmail(userId, *entry.email);
    if (passwordHash) {
        accounts.setPasswordHash(userId, *passwordHash);
        // Whoever knew the old password is signed out everywhere but here.
        accounts.endOtherSessions(userId, caller.sessionToken);
    }
}

// Runs a find's read under the store's checks: a valid query, a session, the injected failure.
template <typename Answer, typename Read>
Result<Answer> Store::findWith(const Credentials& credentials, const QueryDescription& query, Read&& read) {
    // An invalid query is answered before the lock is taken or the session is checked.
    if (auto problem = QueryPlanner::problem(query))
        return Error::invalidQuery(*problem);
    std::lock_guard lock(m_mutex);
    auto found = guarded([&]() -> Result<Answer> {
        auto caller = checkSession(credentials);
        if (m_faults.takeFailFind())
            throw StoreFailure(Error::findFailed());
        return read(caller.account);
    });
    finishRequest();
    return found;
}

Result<std::vector<RecordData>> Store::find(const Credentials& credentials, const QueryDescription& query,
                                            std::size_t offset, std::size_t limit) {
    return findWith<std::vector<RecordData>>(credentials, query, [&](const Account& caller) {
        auto plan = QueryPlanner::plan(query, caller.username, offset, limit);
        auto& statement = database().statement(plan.sql);
        plan.bindTo(statement);
        std::vector<RecordData> records;
        // Each row is read in the order of Columns, and the caller's own user record gets its
        // e-mail address.
        while (statement.step())
            records.push_back(readFound(statement, caller));
        return records;
    });
}

Result<FindPage> Store::findPage(const Credentials& credentials, const QueryDescription& query,
                                 const std::optional<FindPosition>& after, std::size_t limit,
                                 FindReading reading) {
    return findWith<FindPage>(credentials, query, [&](const Account& caller) {
        bool everyPage = reading == FindReading::EveryPage;
        // Taken before reading, so that a commit made while the answer is read makes it stale.
        auto version = storeVersion();
        // The read-ahead is used only when every page is read and a previous page ended at after.
        // A page served from it runs no SQL.
        if (everyPage && after) {
            if (auto page = m_readAhead.nextPage(caller.userId, query, *after, version, limit))
                return std::move(*page);
        }
        auto plan =
            QueryPlanner::planAfter(query, caller.username, after, everyPage ? QueryPlanner::NoLimit : limit);
        auto& statement = database().statement(plan.sql);
        plan.bindTo(statement);
        AnswerReadAhead::Answer found;
        while (statement.step()) {
            FindPosition position;
            // The seq and the sort column values of each row form the position the next page
            // starts after.
            position.seq = statement.integer(0);
            if (!statement.isNull(QueryPlanner::SortNumberColumn))
                position.number = statement.real(QueryPlanner::SortNumberColumn);
            if (!statement.isNull(QueryPlanner::SortTermColumn))
                position.term = statement.text(QueryPlanner::SortTermColumn);
            found.push_back({readFound(statement, caller), std::move(position)});
        }
        FindPage page;
        // For example, with a limit of 20 and 55 rows found, the page holds the first 20, last is
        // the 20th row's position, and all 55 rows are kept with 20 marked as already read.
        auto pageSize = std::min(limit, found.size());
        page.records.reserve(pageSize);
        for (std::size_t i = 0; i < pageSize; ++i)
            page.records.push_back(std::move(found[i].record));
        if (pageSize > 0)
            page.last = found[pageSize - 1].position;
        // A page shorter than the limit is the last one, so nothing is kept and the read-ahead is
        // cleared.
        if (everyPage && pageSize == limit)
            m_readAhead.keep(caller.userId, query, version, std::move(found), pageSize);
        else if (everyPage)
            m_readAhead.clear();
        return page;
    });
}

AnswerReadAhead::StoreVersion Store::storeVersion() {
    auto& db = database();
    // The version pairs commits by other connections with changes made through this one, so a
    // change from either side makes kept pages stale.
    return {db.otherCommits(), db.ownChanges()};
}

RecordData Store::readFound(const Statement& statement, const Account& caller) {
    auto record = RecordTable::read(statement);
    // A record is the caller's own when its id is the caller's user id.
    bool own = record.data.objectId == caller.userId;
    return own ? ownRecord(record, caller) : std::move(record.data);
}

std::uint64_t Store::writtenCommits() {
    std::lock_guard lock(m_mutex);
    // Nothing has been written before the database is opened, so the count is zero then.
    return m_database ? m_database->writtenCommits() : 0;
}

Result<Store::Data> Store::fetchFile(const Credentials& credentials, const std::string& fileId) {
    std::lock_guard lock(m_mutex);
    auto fetched = guarded([&]() -> Result<Data> {
        checkSession(credentials);
        if (m_faults.takeFailFileFetch())
            throw StoreFailure(Error::fileFetchFailed());
        auto data = FileTable(database()).data(fileId);
        if (!data)
            throw StoreFailure(Error::fileNotFound());
        return std::move(*data);
    });
    finishRequest();
    return fetched;
}

Result<std::shared_ptr<StoredFileReader>> Store::openFile(const Credentials& credentials,
                                                          const std::string& fileId) {
    // unique_lock is used so the lock can be released before the file is opened.
    std::unique_lock lock(m_mutex);
    auto row = guarded([&]() -> Result<std::int64_t> {
        checkSession(credentials);
        if (m_faults.takeFailFileFetch())
            throw StoreFailure(Error::fileFetchFailed());
        auto row = FileTable(database()).row(fileId);
        if (!row)
            throw StoreFailure(Error::fileNotFound());
        return *row;
    });
    finishRequest();
    // The reader is opened after the lock is released, given the store's path, the file's row and
    // the busy timeout, so a long read does not hold up other requests.
    lock.unlock();
    if (!row.ok())
        return row.error();
    // A stored file never changes, so the row found under the lock still holds it.
    return guarded([&]() -> Result<std::shared_ptr<StoredFileReader>> {
        return std::make_shared<StoredFileReader>(m_path, row.value(), m_options.busyTimeoutMilliseconds);
    });
}

} // namespace backend::store
