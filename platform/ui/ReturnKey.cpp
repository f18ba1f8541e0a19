/*
 * Maps each return key type to its interface-file name and its keyboard title through one fixed
 * table, which each lookup searches in order.
 */
#include "ui/ReturnKey.h"

#include <array>

namespace ui {

namespace {

struct ReturnKeyEntry {
    ReturnKeyType type;
    const char* name;
    const char* title;
};

// The first entry must stay Default, because title falls back to it.
constexpr std::array<ReturnKeyEntry, 10> kReturnKeys{{
    {ReturnKeyType::Default, "default", "return"},
    {ReturnKeyType::Go, "go", "Go"},
    {ReturnKeyType::Next, "next", "Next"},
    {ReturnKeyType::Done, "done", "Done"},
    {ReturnKeyType::Send, "send", "Send"},
    {ReturnKeyType::Search, "search", "Search"},
    {ReturnKeyType::Join, "join", "Join"},
    {ReturnKeyType::Route, "route", "Route"},
    {ReturnKeyType::EmergencyCall, "emergencyCall", "Emergency Call"},
    {ReturnKeyType::Continue, "continue", "Continue"},
}};

} // namespace

// The match is exact and case-sensitive: "done" finds Done, "Done" finds nothing, and an unknown
// name gives nullopt.
std::optional<ReturnKeyType> ReturnKey::typeNamed(const std::string& name) {
    for (const auto& entry : kReturnKeys) {
        if (name == entry.name)
            return entry.type;
    }
    return std::nullopt;
}

// Joins the names in table order with ", " between them and nothing before the first.
std::string ReturnKey::names() {
    std::string names;
    for (const auto& entry : kReturnKeys)
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

// A type missing from the table gets the first entry's title, "return".
std::string ReturnKey::title(ReturnKeyType type) {
    for (const auto& entry : kReturnKeys) {
        if (entry.type == type)
            return entry.title;
    }
    return kReturnKeys.front().title;
}

} // namespace ui
