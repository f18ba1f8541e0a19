#pragma once

#include "location/Position.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace backend {
class File;
class Object;
} // namespace backend

// Safe reads of backend user records. A record may have been written by another device, an older
// version or by hand: a missing key or a value of another kind never fails a reader, it reads as the
// common rule says (absent text: empty text; absent list: empty list; absent flag: false).
class UserRecord {
public:
    static std::string text(const backend::Object& record, const std::string& key);
    // The texts of a list; entries of another kind are skipped.
    static std::vector<std::string> textList(const backend::Object& record, const std::string& key);
    static bool flag(const backend::Object& record, const std::string& key);
    // The published position: nothing unless both "latitude" and "longitude" are numbers in range, so
    // a record without a position is never taken for one at 0, 0.
    static std::optional<location::Position> position(const backend::Object& record);
    // The status at the position of the class in "activeClasses"; empty when the class is not listed or
    // "statuses" is shorter than it should be.
    static std::string statusOfActiveClass(const backend::Object& record, const std::string& classTitle);
    // Each text of "activeClasses" with its status as statusOfActiveClass() gives it, from one reading
    // of the two lists (a screen reads thousands of records).
    static std::vector<std::pair<std::string, std::string>>
    activeClassesWithStatuses(const backend::Object& record);
    // The stored picture; nothing when absent or not a file.
    static std::shared_ptr<backend::File> profilePicture(const backend::Object& record);

    // The user record of that user name, read at once (a blocking read of the store); nothing when no
    // account has that name or the read fails.
    static std::shared_ptr<backend::Object> lookUp(const std::string& username);

    // Sets "latitude" and "longitude" together, from one position, without saving.
    static void setPosition(backend::Object& record, const location::Position& position);
};
