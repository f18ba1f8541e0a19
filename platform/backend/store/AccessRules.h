#pragma once

#include "backend/store/Account.h"
#include "backend/store/SaveRequest.h"
#include "backend/store/StoredRecord.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

    static constexpr std::size_t MaximumUsernameBytes = 128;

    // Keys and values of the entry are well formed, within RecordLimits, and none is one the store keeps
    // for itself.
    static void checkEntry(const SaveEntry& entry);
    // The name a new account is made with: the requested one in Unicode's composed form (NFC), at most
    // MaximumUsernameBytes long, with no control characters, line or paragraph separators or invisible
    // (default-ignorable) characters, and no white space at either end.
    static std::string newUsername(const std::string& requested);
    // The names an account of this (composed) name may be stored under: composed, or decomposed by an
    // account made before names were composed.
    static std::vector<std::string> formsOfUsername(const std::string& username);
    // The names a log-in looks for, in order.
    static std::vector<std::string> usernamesToLogIn(const std::string& typed);
    // The name a log-in's failures count against: composed, so that one name typed two ways has one count.
    static std::string countedUsername(const std::string& typed);
    static void checkUsernameChange(const Account& caller, const SaveEntry& entry);
    static void checkWrite(const Account& caller, const SaveEntry& entry,
                           const std::optional<StoredRecord>& existing);
    // The record's values as they will be after the save.
    static void checkResult(const Account& caller, const std::string& className,
                            const nlohmann::json& values);
    static bool isWellFormedId(const std::string& id);
};

} // namespace backend::store
