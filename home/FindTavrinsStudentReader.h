#pragma once

#include "location/Position.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backend {
class Object;
}
class User;

// Turns another student's backend record into the find screen's User. Records come from other devices
// and are not trusted: a missing or malformed value never fails the reader.
class FindTavrinsStudentReader {
public:
    // The record's student as seen from `from`, sharing the titles of `classes` that they are active in.
    static std::shared_ptr<User> userFromRecord(const backend::Object& record,
                                                const std::vector<std::string>& classes,
                                                const location::Position& from);

    // "First L.": the first name and the whole first character of the last name; a missing part is
    // left out.
    static std::string displayName(const std::string& firstName, const std::string& lastName);
    // The stored position at single precision; an absent coordinate reads as 0. Nothing when a value is
    // not a finite number or out of range.
    static std::optional<location::Position> storedPosition(const backend::Object& record);
    // Records keep positions at single precision: each coordinate goes through a float.
    static location::Position singlePrecision(const location::Position& position) {
        return {static_cast<double>(static_cast<float>(position.latitude)),
                static_cast<double>(static_cast<float>(position.longitude))};
    }
    // Metres between the two; infinite when either is missing or invalid, so such a student sorts last.
    static double distanceBetween(const location::Position& from,
                                  const std::optional<location::Position>& to);
};
