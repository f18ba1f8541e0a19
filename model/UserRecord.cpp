/*
 * Reads and writes backend user records through accessors that turn missing or wrongly typed
 * values into empty text, empty lists, false or nullopt. The scalar readers rely on the record's
 * typed getters. The list readers walk the raw entries and keep positions as stored, so the paired
 * activeClasses and statuses lists stay aligned even when some entries are not text. lookUp()
 * queries the user class on the username key and returns the first match.
 */
#include "model/UserRecord.h"

#include "backend/File.h"
#include "backend/Object.h"
#include "backend/Query.h"
#include "backend/User.h"
#include "model/UserKeys.h"

#include <cmath>
#include <unordered_map>

std::string UserRecord::text(const backend::Object& record, const std::string& key) {
    return record.stringForKey(key).value_or("");
}

std::vector<std::string> UserRecord::textList(const backend::Object& record, const std::string& key) {
    std::vector<std::string> texts;
    auto value = record.objectForKey(key);
    if (!value || !value->isList())
        return texts;
    // Non-text entries are dropped, so the result may be shorter than the stored list.
    for (const auto& entry : *value->list()) {
        if (auto text = entry.text())
            texts.push_back(*text);
    }
    return texts;
}

bool UserRecord::flag(const backend::Object& record, const std::string& key) {
    return record.booleanForKey(key).value_or(false);
}

std::optional<location::Position> UserRecord::position(const backend::Object& record) {
    auto latitude = record.numberForKey(UserKeys::latitude);
    auto longitude = record.numberForKey(UserKeys::longitude);
    // NaN and infinite values give nullopt, as out-of-range ones do below, instead of a position
    // that does not exist.
    if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude))
        return std::nullopt;
    if (std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return std::nullopt;
    return location::Position{*latitude, *longitude};
}

namespace {

// The status at the first position of the class in the list of classes, paired by raw position, so
// an entry of another kind in one list does not shift the other.
std::string statusAtFirstPositionOf(const backend::Value::List& classes, const backend::Value::List& statuses,
                                    const std::string& classTitle) {
    // Stops at the shorter list: a class beyond the end of statuses gives empty text, and so does
    // a non-text status.
    for (std::size_t i = 0; i < classes.size() && i < statuses.size(); ++i) {
        // Comparing an empty optional with a string is false, so a non-text entry never matches.
        if (classes[i].text() == classTitle)
            return statuses[i].text().value_or("");
    }
    return "";
}

} // namespace

std::string UserRecord::statusOfActiveClass(const backend::Object& record, const std::string& classTitle) {
    auto classes = record.objectForKey(UserKeys::activeClasses);
    auto statuses = record.objectForKey(UserKeys::statuses);
    if (!classes || !classes->isList() || !statuses || !statuses->isList())
        return "";
    return statusAtFirstPositionOf(*classes->list(), *statuses->list(), classTitle);
}

std::vector<std::pair<std::string, std::string>>
UserRecord::activeClassesWithStatuses(const backend::Object& record) {
    std::vector<std::pair<std::string, std::string>> classesWithStatuses;
    auto classes = record.objectForKey(UserKeys::activeClasses);
    if (!classes || !classes->isList())
        return classesWithStatuses;
    auto statuses = record.objectForKey(UserKeys::statuses);
    // Used when statuses is missing or not a list, so every title then gets an empty status.
    static const backend::Value::List noStatuses;
    const auto& classList = *classes->list();
    const auto& statusList = statuses && statuses->isList() ? *statuses->list() : noStatuses;
    // One pass that keeps the first position of each title: another student's list may repeat a title
    // thousands of times, and looking each one up from the start would cost titles x length.
    std::unordered_map<std::string, std::size_t> firstPositions;
    for (std::size_t i = 0; i < classList.size(); ++i) {
        auto title = classList[i].text();
        if (!title)
            continue;
        // try_emplace keeps the first index of each title. Example: classes [A, B, A] with
        // statuses [x, y, z] give (A, x), (B, y), (A, x), the same as statusOfActiveClass().
        std::size_t position = firstPositions.try_emplace(*title, i).first->second;
        // A first position beyond the end of statuses gives empty text.
        std::string status = position < statusList.size() ? statusList[position].text().value_or("") : "";
        classesWithStatuses.emplace_back(std::move(*title), std::move(status));
    }
    return classesWithStatuses;
}

std::shared_ptr<backend::File> UserRecord::profilePicture(const backend::Object& record) {
    return record.fileForKey(UserKeys::profilePicture);
}

void UserRecord::setPosition(backend::Object& record, const location::Position& position) {
    record.setObjectForKey(position.latitude, UserKeys::latitude);
    record.setObjectForKey(position.longitude, UserKeys::longitude);
}

std::shared_ptr<backend::Object> UserRecord::lookUp(const std::string& username) {
    auto query = backend::Query::create(backend::User::ClassName);
    query->whereKeyEqualTo(UserKeys::username, username);
    return query->getFirstObject();
}
