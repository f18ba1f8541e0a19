#pragma once

#include "ui/TextInputTraits.h"

#include <optional>
#include <string>

namespace ui {

// The return key's types: the names interface files give them and the titles the keyboard shows.
class ReturnKey {
public:
    static std::optional<ReturnKeyType> typeNamed(const std::string& name);
    // The names a file may use, for error messages: "default, go, ...".
    static std::string names();
    // "return" for the default type, else the action's word ("Next", "Done", "Search" ...).
    static std::string title(ReturnKeyType type);
};

} // namespace ui
