#pragma once

#include "backend/store/Account.h"
#include "backend/store/SaveRequest.h"
#include "backend/store/StoredRecord.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace backend::store {

// Who may write what. Each check throws StoreFailure when the caller may not go on:
// - a user record is made only by sign-up and changed only by that user's own session;
// - any other record is changed only by the user who created it;
// - a "Message" always names its writer's user name as "sender";
// - a user name, once taken, stays with its account (it is never changed, so never freed).
// Reads are limited in QueryPlanner (messages) and by keeping e-mail and password out of records.
class AccessRules {
public:
    static constexpr const char* UserClass = "_User";
    static constexpr const char* MessageClass = "Message";

    // Keys and values of the entry are well formed and none is one the store keeps for itself.
    static void checkEntry(const SaveEntry& entry);
    // A name for a new account: no control characters, no white space at either end.
    static void checkNewUsername(const std::string& username);
    static void checkUsernameChange(const Account& caller, const SaveEntry& entry);
    static void checkWrite(const Account& caller, const SaveEntry& entry,
                           const std::optional<StoredRecord>& existing);
    // The record's values as they will be after the save.
    static void checkResult(const Account& caller, const std::string& className,
                            const nlohmann::json& values);
    static bool isWellFormedId(const std::string& id);
};

} // namespace backend::store
