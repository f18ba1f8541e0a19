/*
 * Builds the find screen's User from another student's backend record without ever failing on bad
 * data. Names are shortened to the first name and last initial, coordinates are read with absent
 * ones as 0, checked for range, then narrowed to float precision, and the distance from the viewer
 * is infinite whenever either position is missing or invalid. Only the record's active classes
 * that are also among the viewer's classes are kept, each with its status, in two lists that stay
 * aligned by index.
 */
#include "home/FindTavrinsStudentReader.h"

#include "backend/Object.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "model/User.h"
#include "model/UserKeys.h"
#include "model/UserRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// NaN and infinities fail isfinite, so they are rejected before the range test; the bounds
// themselves, such as latitude 90, are accepted.
bool isValid(const location::Position& position) {
    return std::isfinite(position.latitude) && std::isfinite(position.longitude) &&
           std::abs(position.latitude) <= 90 && std::abs(position.longitude) <= 180;
}

// Absent reads as 0; anything but a number is no coordinate at all.
std::optional<double> storedCoordinate(const backend::Object& record, const std::string& key) {
    auto value = record.objectForKey(key);
    // A null value counts as absent, so it also reads as 0.
    if (!value || value->isNull())
        return 0.0;
    return value->number();
}

} // namespace

std::shared_ptr<User> FindTavrinsStudentReader::userFromRecord(const backend::Object& record,
                                                               const std::vector<std::string>& classes,
                                                               const location::Position& from) {
    auto user = User::create();
    user->setName(displayName(UserRecord::text(record, UserKeys::firstName),
                              UserRecord::text(record, UserKeys::lastName)));
    user->setUsername(UserRecord::text(record, UserKeys::username));
    user->setLocationName(UserRecord::text(record, UserKeys::locationName));
    user->setCoordinates(storedPosition(record));
    // The distance is taken from the narrowed coordinates, not from the raw stored doubles.
    user->setDistance(distanceBetween(from, user->coordinates()));

    std::vector<std::string> sharedClasses;
    std::vector<std::string> statuses;
    // Classes and statuses are pushed together, so statuses[i] is always the status of
    // sharedClasses[i]; statusFor on the screen relies on this.
    for (auto& [title, status] : UserRecord::activeClassesWithStatuses(record)) {
        // Only titles the viewer lists are kept, in the order the record gives them.
        if (std::find(classes.begin(), classes.end(), title) == classes.end())
            continue;
        sharedClasses.push_back(std::move(title));
        statuses.push_back(std::move(status));
    }
    user->setSharedClasses(std::move(sharedClasses));
    user->setStatuses(std::move(statuses));
    return user;
}

std::string FindTavrinsStudentReader::displayName(const std::string& firstName, const std::string& lastName) {
    // Takes the whole first character, not just its first byte, so a multi-byte initial is not cut
    // in half.
    auto initial = foundation::Text::firstCharacter(lastName);
    if (initial.empty())
        return firstName;
    // "Lovelace" with no first name gives "L."; "Ada" with "Lovelace" gives "Ada L."; with no last
    // name the first name is returned alone.
    if (firstName.empty())
        return foundation::format("%@.", initial);
    return foundation::format("%@ %@.", firstName, initial);
}

std::optional<location::Position> FindTavrinsStudentReader::storedPosition(const backend::Object& record) {
    auto latitude = storedCoordinate(record, UserKeys::latitude);
    auto longitude = storedCoordinate(record, UserKeys::longitude);
    // A present value that is not a number gives nothing here, unlike an absent one, which read as
    // 0.
    if (!latitude || !longitude)
        return std::nullopt;
    location::Position position{*latitude, *longitude};
    // Checked before narrowing: a double beyond the float range does not convert.
    if (!isValid(position))
        return std::nullopt;
    return singlePrecision(position);
}

double FindTavrinsStudentReader::distanceBetween(const location::Position& from,
                                                 const std::optional<location::Position>& to) {
    constexpr double unknown = std::numeric_limits<double>::infinity();
    // An invalid viewer position makes every student's distance unknown, so all of them land in
    // the farthest band.
    if (!to || !isValid(from) || !isValid(*to))
        return unknown;
    double meters = location::distanceMeters(from, *to);
    // A non-finite result from the distance formula is also reported as unknown, not passed on.
    return std::isfinite(meters) ? meters : unknown;
}
