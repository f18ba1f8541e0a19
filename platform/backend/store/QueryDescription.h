#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace backend::store {

// A find as the store answers it: records of one class that match any group, where a group matches
// when all of its conditions hold. A condition is a key and an encoded scalar value; on a key that
// holds a list it means the list contains the value.
struct QueryDescription {
    using Condition = std::pair<std::string, nlohmann::json>;
    std::string className;
    std::vector<std::vector<Condition>> groups;
    // A key, "createdAt" or "updatedAt"; ascending, ties in creation order. None: creation order.
    std::optional<std::string> orderKey;

    bool operator==(const QueryDescription&) const = default;
};

} // namespace backend::store
