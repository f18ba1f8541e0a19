#include "backend/store/AccessRules.h"

#include "backend/store/RecordLimits.h"
#include "backend/store/StoreFailure.h"
#include "backend/store/StoredValue.h"
#include "foundation/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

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

// Why a well-formed value still cannot be stored: a number that is not finite (it has no term to find
// it by and no form other readers agree on) or a text that is not UTF-8 (no reader could show it).
static std::optional<std::string> valueProblem(const json& value) {
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        return "is not a finite number";
    if (value.is_string() && !foundation::Text::isValidUtf8(value.get_ref<const std::string&>()))
        return "is not valid UTF-8 text";
    if (value.is_array() || value.is_object()) {
        for (auto& item : value) {
            if (auto problem = valueProblem(item))
                return problem;
        }
    }
    return std::nullopt;
}

static bool isText(const std::optional<std::string>& field) {
    return !field || foundation::Text::isValidUtf8(*field);
}

void AccessRules::checkEntry(const SaveEntry& entry) {
    if (entry.className.empty() || entry.className.size() > RecordLimits::MaximumTextBytes ||
        !isWellFormedId(entry.objectId) || !entry.changes.is_object() ||
        !foundation::Text::isValidUtf8(entry.className))
        throw StoreFailure(Error::invalidValue("The record cannot be saved: it is malformed."));
    // First, so that the checks below, which follow lists and maps down, never meet a deep value.
    RecordLimits::checkChanges(entry.changes);
    if (entry.email)
        RecordLimits::checkText(*entry.email, "An e-mail address");
    for (auto& [key, value] : entry.changes.items()) {
        if (!foundation::Text::isValidUtf8(key))
            throw StoreFailure(Error::invalidValue("A key is not valid UTF-8 text."));
        if (isReservedKey(entry.className, key))
            throw StoreFailure(Error::invalidValue("The key \"" + key + "\" cannot be set."));
        if (!StoredValue::isValid(value))
            throw StoreFailure(Error::invalidValue("The value of \"" + key + "\" cannot be stored."));
        if (auto problem = valueProblem(value))
            throw StoreFailure(Error::invalidValue("The value of \"" + key + "\" " + *problem + "."));
    }
    RecordLimits::checkIndex(entry.className, entry.changes);
    bool isUser = entry.className == UserClass;
    if (!isUser && (entry.username || entry.email || entry.password))
        throw StoreFailure(Error::invalidValue("Only a user has a user name, password and e-mail."));
    if (!isText(entry.username) || !isText(entry.email) || !isText(entry.password))
        throw StoreFailure(Error::invalidValue("A user name, password or e-mail is not valid UTF-8 text."));
    if ((entry.username && entry.username->empty()) || (entry.password && entry.password->empty()))
        throw StoreFailure(
            Error::missingField(entry.username && entry.username->empty() ? "user name" : "password"));
}

std::string AccessRules::newUsername(const std::string& requested) {
    using foundation::Text;
    auto refuse = [](const char* why) {
        throw StoreFailure(Error::invalidValue(why));
    };
    // Names that look alike to a person ("ada" and "ada ", "josé" typed composed and decomposed, a name
    // with an invisible character in it) would otherwise be two accounts.
    auto username = Text::composed(requested);
    if (username.size() > MaximumUsernameBytes)
        refuse("A user name can hold at most 128 bytes.");
    if (Text::containsControlCharacter(username) || Text::trimmed(username) != username)
        refuse("A user name cannot begin or end with white space or hold control characters.");
    if (Text::containsLineOrParagraphSeparator(username))
        refuse("A user name cannot hold line or paragraph separators.");
    if (Text::containsDefaultIgnorable(username))
        refuse("A user name cannot hold invisible characters.");
    return username;
}

std::vector<std::string> AccessRules::formsOfUsername(const std::string& username) {
    auto decomposed = foundation::Text::decomposed(username);
    if (decomposed == username)
        return {username};
    return {username, decomposed};
}

std::vector<std::string> AccessRules::usernamesToLogIn(const std::string& typed) {
    // As typed first: an account made before names were composed logs in with the bytes it was made with.
    auto counted = countedUsername(typed);
    if (counted == typed)
        return {typed};
    return {typed, counted};
}

std::string AccessRules::countedUsername(const std::string& typed) {
    // Bytes that are not UTF-8 name no account made since, and are not made into another text.
    return foundation::Text::isValidUtf8(typed) ? foundation::Text::composed(typed) : typed;
}

void AccessRules::checkUsernameChange(const Account& caller, const SaveEntry& entry) {
    // Messages name their sender and recipient by user name: a name freed by a rename would hand them
    // to whoever takes it next.
    if (entry.username && *entry.username != caller.username)
        throw StoreFailure(Error::invalidValue("A user name cannot be changed."));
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
