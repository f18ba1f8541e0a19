#include "backend/store/AccessRules.h"

#include "backend/store/StoreFailure.h"
#include "backend/store/StoredValue.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace backend::store {

using nlohmann::json;

bool AccessRules::isWellFormedId(const std::string& id) {
    return id.size() >= 8 && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c));
           });
}

static bool isReservedKey(const std::string& className, const std::string& key) {
    static const std::array<const char*, 5> reserved = {"objectId", "createdAt", "updatedAt", "password",
                                                        "email"};
    if (key.empty() || std::find(reserved.begin(), reserved.end(), key) != reserved.end())
        return true;
    return className == AccessRules::UserClass && key == "username";
}

void AccessRules::checkEntry(const SaveEntry& entry) {
    if (entry.className.empty() || !isWellFormedId(entry.objectId) || !entry.changes.is_object())
        throw StoreFailure(Error::invalidValue("The record cannot be saved: it is malformed."));
    for (auto& [key, value] : entry.changes.items()) {
        if (isReservedKey(entry.className, key))
            throw StoreFailure(Error::invalidValue("The key \"" + key + "\" cannot be set."));
        if (!StoredValue::isValid(value))
            throw StoreFailure(Error::invalidValue("The value of \"" + key + "\" cannot be stored."));
    }
    bool isUser = entry.className == UserClass;
    if (!isUser && (entry.username || entry.email || entry.password))
        throw StoreFailure(Error::invalidValue("Only a user has a user name, password and e-mail."));
    if ((entry.username && entry.username->empty()) || (entry.password && entry.password->empty()))
        throw StoreFailure(
            Error::missingField(entry.username && entry.username->empty() ? "user name" : "password"));
}

void AccessRules::checkWrite(const Account& caller, const SaveEntry& entry,
                             const std::optional<StoredRecord>& existing) {
    if (!existing) {
        if (entry.className == UserClass)
            throw StoreFailure(Error::accessDenied());
        return;
    }
    if (existing->data.className != entry.className)
        throw StoreFailure(Error::accessDenied());
    bool mayWrite = entry.className == UserClass ? existing->data.objectId == caller.userId
                                                 : existing->owner == caller.userId;
    if (!mayWrite)
        throw StoreFailure(Error::accessDenied());
}

void AccessRules::checkResult(const Account& caller, const std::string& className, const json& values) {
    if (className != MessageClass)
        return;
    auto sender = values.find("sender");
    if (sender == values.end() || !sender->is_string() || sender->get<std::string>() != caller.username)
        throw StoreFailure(Error::accessDenied());
}

} // namespace backend::store
