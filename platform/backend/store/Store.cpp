#include "backend/store/Store.h"

#include "backend/Date.h"
#include "backend/RandomIdentifier.h"
#include "backend/store/AccessRules.h"
#include "backend/store/AccountTable.h"
#include "backend/store/ApplicationTable.h"
#include "backend/store/Database.h"
#include "backend/store/FileTable.h"
#include "backend/store/PasswordHasher.h"
#include "backend/store/QueryPlanner.h"
#include "backend/store/RecordTable.h"
#include "backend/store/Statement.h"
#include "backend/store/StoreFailure.h"
#include "backend/store/Transaction.h"

#include <algorithm>
#include <cctype>

namespace backend::store {

using nlohmann::json;

namespace {

constexpr std::size_t MaximumFileSize = 10'485'760;

bool isWellFormedKey(const std::string& text) {
    return text.size() == 40 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c));
           });
}

// Runs one request: turns a StoreFailure into the returned error, and leaves no statement holding a
// read snapshot behind, so the next request sees other processes' writes.
template <typename Work>
auto guarded(Work&& work) -> decltype(work()) {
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

struct Store::Caller {
    Account account;
};

Store::Store(std::filesystem::path path, StoreOptions options)
    : m_path(std::move(path)), m_options(options) {}

Store::~Store() = default;

Database& Store::database() {
    if (m_faults.isUnreachable())
        throw StoreFailure(Error::storeUnreachable());
    if (!m_database)
        m_database = std::make_unique<Database>(m_path, m_options);
    return *m_database;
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
    auto account = AccountTable(database()).accountForSession(credentials.sessionToken);
    if (!account)
        throw StoreFailure(Error::invalidSession());
    return {*account};
}

std::optional<Error> Store::registerApplication(const std::string& applicationId,
                                                const std::string& clientKey) {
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
    auto data = record.data;
    auto values = data.values();
    values["email"] = account.email;
    data.setValues(values);
    return data;
}

Result<Session> Store::signUp(const Credentials& credentials, const SaveEntry& user,
                              const std::vector<FileUpload>& files) {
    return guarded([&]() -> Result<Session> {
        if (user.className != AccessRules::UserClass || !user.username || !user.password)
            throw StoreFailure(Error::missingField(user.username ? "password" : "user name"));
        AccessRules::checkEntry(user);
        AccessRules::checkNewUsername(*user.username);
        checkFiles(files);
        // The slow hash happens before the store is locked, so other requests go on meanwhile.
        auto passwordHash = PasswordHasher(m_options.passwordCost).hash(*user.password);

        std::lock_guard lock(m_mutex);
        auto session = guarded([&]() -> Result<Session> {
            checkApplication(credentials);
            auto& db = database();
            Transaction transaction(db);
            AccountTable accounts(db);
            if (accounts.byUsername(*user.username))
                throw StoreFailure(Error::usernameTaken());
            RecordTable records(db);
            auto userId = user.objectId;
            if (records.findById(userId))
                userId = RandomIdentifier::alphanumeric(10);
            Account account{userId, *user.username, user.email.value_or(""), passwordHash};
            accounts.insert(account);
            for (auto& file : files)
                FileTable(db).insert(file, userId);
            auto values = user.changes;
            values["username"] = *user.username;
            auto now = Date::now().timeIntervalSince1970();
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
    std::optional<Account> account;
    {
        std::lock_guard lock(m_mutex);
        auto found = guarded([&]() -> std::optional<Error> {
            checkApplication(credentials);
            account = AccountTable(database()).byUsername(username);
            return std::nullopt;
        });
        finishRequest();
        if (found)
            return *found;
    }
    // Verified outside the lock (it is slow on purpose). An unknown name costs the same as a wrong
    // password, and both give the same answer, so neither says whether the name exists.
    PasswordHasher hasher(m_options.passwordCost);
    bool verified = hasher.verify(account ? account->passwordHash : decoyHash(), password);
    if (!account || !verified)
        return Error::invalidCredentials();

    std::lock_guard lock(m_mutex);
    auto session = guarded([&]() -> Result<Session> {
        auto& db = database();
        Transaction transaction(db);
        auto record = RecordTable(db).findById(account->userId);
        if (!record)
            throw StoreFailure(Error::invalidCredentials());
        auto token = AccountTable(db).createSession(account->userId, Date::now().timeIntervalSince1970());
        transaction.commit();
        return Session{ownRecord(*record, *account), token};
    });
    finishRequest();
    return session;
}

const std::string& Store::decoyHash() {
    std::call_once(m_decoyOnce, [this] {
        m_decoyHash = PasswordHasher(m_options.passwordCost).hash(RandomIdentifier::hex(16));
    });
    return m_decoyHash;
}

std::optional<Error> Store::logOut(const Credentials& credentials) {
    std::lock_guard lock(m_mutex);
    auto result = guarded([&]() -> std::optional<Error> {
        checkApplication(credentials);
        AccountTable(database()).endSession(credentials.sessionToken);
        return std::nullopt;
    });
    finishRequest();
    return result;
}

Result<std::vector<SavedRecord>> Store::save(const Credentials& credentials, const SaveRequest& request) {
    return guarded([&]() -> Result<std::vector<SavedRecord>> {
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
            if (m_faults.takeRefuseSave())
                throw StoreFailure(Error::saveRefused());
            if (auto unchanged = unchangedSave(caller.account, request))
                return std::move(*unchanged);
            auto& db = database();
            Transaction transaction(db);
            for (auto& file : request.files)
                FileTable(db).insert(file, caller.account.userId);
            std::vector<SavedRecord> results;
            auto now = Date::now().timeIntervalSince1970();
            for (std::size_t i = 0; i < request.entries.size(); ++i)
                results.push_back(saveEntry(caller.account, request.entries[i], passwordHashes[i], now));
            transaction.commit();
            return results;
        });
        finishRequest();
        return saved;
    });
}

std::optional<std::vector<SavedRecord>> Store::unchangedSave(const Account& caller,
                                                             const SaveRequest& request) {
    if (!request.files.empty())
        return std::nullopt;
    RecordTable records(database());
    std::vector<SavedRecord> results;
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
            if (stored == values.end() || *stored != value)
                return std::nullopt;
        }
        AccessRules::checkResult(caller, entry.className, values);
        results.push_back({existing->data.objectId, existing->data.createdAt, existing->data.updatedAt});
    }
    return results;
}

SavedRecord Store::saveEntry(Account& caller, const SaveEntry& entry,
                             const std::optional<std::string>& passwordHash, double now) {
    auto& db = database();
    RecordTable records(db);
    auto existing = records.findById(entry.objectId);
    AccessRules::checkWrite(caller, entry, existing);
    auto changes = entry.changes;
    if (entry.className == AccessRules::UserClass)
        applyAccountChanges(caller, entry, passwordHash, changes);
    if (existing) {
        json merged = existing->data.values();
        merged.update(changes);
        AccessRules::checkResult(caller, entry.className, merged);
        records.update(*existing, changes, now);
        return {existing->data.objectId, existing->data.createdAt, existing->data.updatedAt};
    }
    AccessRules::checkResult(caller, entry.className, changes);
    auto record = records.insert(entry.className, entry.objectId, caller.userId, changes, now);
    return {record.data.objectId, record.data.createdAt, record.data.updatedAt};
}

void Store::applyAccountChanges(Account& caller, const SaveEntry& entry,
                                const std::optional<std::string>& passwordHash, json& changes) {
    AccessRules::checkUsernameChange(caller, entry);
    AccountTable accounts(database());
    if (entry.username)
        changes["username"] = *entry.username;
    if (entry.email)
        accounts.setEmail(caller.userId, *entry.email);
    if (passwordHash)
        accounts.setPasswordHash(caller.userId, *passwordHash);
}

// Runs a find's read under the store's checks: a valid query, a session, the injected failure.
template <typename Answer, typename Read>
Result<Answer> Store::findWith(const Credentials& credentials, const QueryDescription& query, Read&& read) {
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
        while (statement.step())
            records.push_back(readFound(statement, caller));
        return records;
    });
}

Result<FindPage> Store::findPage(const Credentials& credentials, const QueryDescription& query,
                                 const std::optional<FindPosition>& after, std::size_t limit) {
    return findWith<FindPage>(credentials, query, [&](const Account& caller) {
        auto plan = QueryPlanner::planAfter(query, caller.username, after, limit);
        auto& statement = database().statement(plan.sql);
        plan.bindTo(statement);
        FindPage page;
        while (statement.step()) {
            page.records.push_back(readFound(statement, caller));
            FindPosition last;
            last.seq = statement.integer(0);
            if (!statement.isNull(QueryPlanner::SortNumberColumn))
                last.number = statement.real(QueryPlanner::SortNumberColumn);
            if (!statement.isNull(QueryPlanner::SortTermColumn))
                last.term = statement.text(QueryPlanner::SortTermColumn);
            page.last = std::move(last);
        }
        return page;
    });
}

RecordData Store::readFound(const Statement& statement, const Account& caller) {
    auto record = RecordTable::read(statement);
    bool own = record.data.objectId == caller.userId;
    return own ? ownRecord(record, caller) : std::move(record.data);
}

std::uint64_t Store::writtenCommits() {
    std::lock_guard lock(m_mutex);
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

} // namespace backend::store
