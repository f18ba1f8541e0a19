#pragma once

#include "foundation/Object.h"

#include <any>
#include <map>
#include <memory>
#include <string>

namespace foundation {

// One posted notification: its name, the object it is about (often the sender) and extra values.
struct Notification {
    std::string name;
    std::shared_ptr<Object> object;
    std::map<std::string, std::any> userInfo;

    template <typename T>
    const T* info(const std::string& key) const {
        auto found = userInfo.find(key);
        return found == userInfo.end() ? nullptr : std::any_cast<T>(&found->second);
    }
};

} // namespace foundation
