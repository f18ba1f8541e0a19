/*
 * Builds and checks the JSON forms of stored values and turns each scalar into its index term.
 * Strings, numbers and booleans are scalars. An object counts only when its type tag names File,
 * Pointer or Date and it holds exactly the tag plus that kind's fields, with the right JSON types.
 * A list is valid when every item is, so lists may nest, and it has no term of its own.
 */
#include "backend/store/StoredValue.h"

#include <cstdio>

namespace backend::store {

using nlohmann::json;

json StoredValue::file(const std::string& fileId, const std::string& name) {
    return {{TypeKey, "File"}, {"id", fileId}, {"name", name}};
}

json StoredValue::pointer(const std::string& className, const std::string& objectId) {
    return {{TypeKey, "Pointer"}, {"className", className}, {"objectId", objectId}};
}

json StoredValue::date(double seconds) {
    return {{TypeKey, "Date"}, {"seconds", seconds}};
}

// The tag's text, or empty for a non-object or a missing or non-text tag; no kind tested below
// matches empty.
static std::string typeOf(const json& value) {
    if (!value.is_object())
        return {};
    auto found = value.find(StoredValue::TypeKey);
    if (found == value.end() || !found->is_string())
        return {};
    return found->get<std::string>();
}

static bool hasText(const json& value, const char* key) {
    auto found = value.find(key);
    return found != value.end() && found->is_string();
}

bool StoredValue::isScalar(const json& value) {
    if (value.is_string() || value.is_number() || value.is_boolean())
        return true;
    auto type = typeOf(value);
    // The size check refuses any key beyond the tag and the kind's fields: a File with an extra
    // key has size 4.
    if (type == "File")
        return value.size() == 3 && hasText(value, "id") && hasText(value, "name");
    if (type == "Pointer")
        return value.size() == 3 && hasText(value, "className") && hasText(value, "objectId");
    if (type == "Date")
        return value.size() == 2 && value.contains("seconds") && value["seconds"].is_number();
    return false;
}

bool StoredValue::isValid(const json& value) {
    if (!value.is_array())
        return isScalar(value);
    for (auto& item : value) {
        if (!isValid(item))
            return false;
    }
    return true;
}

static std::string numberText(double number) {
    if (number == 0)
        number = 0; // one term for 0 and -0
    char buffer[40];
    // Seventeen significant digits tell any two doubles apart, so 0.1 prints as
    // 0.10000000000000001 and never shares a term with a neighbouring value.
    std::snprintf(buffer, sizeof buffer, "%.17g", number);
    return buffer;
}

std::optional<std::string> StoredValue::term(const json& scalar) {
    if (!isScalar(scalar))
        return std::nullopt;
    // Each kind has its own prefix, so the string "1" (s:1), the number 1 (n:1) and true (b:1)
    // never share a term.
    if (scalar.is_string())
        return "s:" + scalar.get<std::string>();
    if (scalar.is_boolean())
        return scalar.get<bool>() ? "b:1" : "b:0";
    if (scalar.is_number())
        return "n:" + numberText(scalar.get<double>());
    auto type = typeOf(scalar);
    if (type == "File")
        return "f:" + scalar["id"].get<std::string>();
    if (type == "Pointer")
        return "p:" + scalar["className"].get<std::string>() + ":" + scalar["objectId"].get<std::string>();
    // Only Date is left once isScalar has passed and the other kinds are handled.
    return "d:" + numberText(scalar["seconds"].get<double>());
}

std::optional<std::string> StoredValue::fileId(const json& value) {
    if (typeOf(value) != "File" || !hasText(value, "id"))
        return std::nullopt;
    return value["id"].get<std::string>();
}

} // namespace backend::store
