/*
 * Implements Value's typed accessors, its null test and its equality over the variant it holds.
 * Each accessor returns the held alternative or nothing (an empty optional or a null pointer) and
 * never converts. Equality compares files and objects by their identity in the store, and numbers
 * by sign as well as value.
 */
#include "backend/Value.h"

#include "backend/File.h"
#include "backend/Object.h"

#include <cmath>

namespace backend {

// Each string becomes one text item of the list.
Value::Value(const std::vector<std::string>& texts) : m_value(List(texts.begin(), texts.end())) {}

std::optional<std::string> Value::text() const {
    if (auto* text = std::get_if<std::string>(&m_value))
        return *text;
    return std::nullopt;
}

std::optional<double> Value::number() const {
    if (auto* number = std::get_if<double>(&m_value))
        return *number;
    return std::nullopt;
}

std::optional<bool> Value::boolean() const {
    if (auto* flag = std::get_if<bool>(&m_value))
        return *flag;
    return std::nullopt;
}

const Value::List* Value::list() const {
    return std::get_if<List>(&m_value);
}

// Returns nothing unless the value is a list whose items are all text; one non-text item voids the
// whole result, and an empty list gives an empty vector.
std::optional<std::vector<std::string>> Value::texts() const {
    auto* items = list();
    if (!items)
        return std::nullopt;
    std::vector<std::string> result;
    result.reserve(items->size());
    for (auto& item : *items) {
        auto text = item.text();
        if (!text)
            return std::nullopt;
        result.push_back(std::move(*text));
    }
    return result;
}

std::shared_ptr<File> Value::file() const {
    if (auto* file = std::get_if<std::shared_ptr<File>>(&m_value))
        return *file;
    return nullptr;
}

std::shared_ptr<Object> Value::object() const {
    if (auto* object = std::get_if<std::shared_ptr<Object>>(&m_value))
        return *object;
    return nullptr;
}

std::optional<Date> Value::date() const {
    if (auto* date = std::get_if<Date>(&m_value))
        return *date;
    return std::nullopt;
}

// Null means a file or object alternative holding a null pointer, or a list with such an item at
// any depth, since each item tests itself; an empty list is not null.
bool Value::isNull() const {
    if (isFile())
        return file() == nullptr;
    if (isObject())
        return object() == nullptr;
    if (auto* items = list()) {
        for (auto& item : *items) {
            if (item.isNull())
                return true;
        }
    }
    return false;
}

static bool sameFile(const std::shared_ptr<File>& a, const std::shared_ptr<File>& b) {
    if (a == b)
        return true;
    // Two distinct File objects count as the same when their file ids match; two null pointers are
    // already equal through the first test.
    return a && b && a->fileId() == b->fileId();
}

static bool sameObject(const std::shared_ptr<Object>& a, const std::shared_ptr<Object>& b) {
    if (a == b)
        return true;
    // Objects without an id match only when they are the same pointer; otherwise both class and
    // objectId must agree.
    return a && b && !a->objectId().empty() && a->className() == b->className() &&
           a->objectId() == b->objectId();
}

// The store keeps a number's sign: -0 is not 0.
static bool sameNumber(double a, double b) {
    // 0.0 == -0.0 holds in IEEE arithmetic, so signbit tells them apart; NaN equals nothing,
    // itself included.
    return a == b && std::signbit(a) == std::signbit(b);
}

bool Value::operator==(const Value& other) const {
    // This index check comes first, so the get_if on other below always finds a double.
    if (m_value.index() != other.m_value.index())
        return false;
    if (isFile())
        return sameFile(file(), other.file());
    if (isObject())
        return sameObject(object(), other.object());
    if (auto* number = std::get_if<double>(&m_value))
        return sameNumber(*number, *std::get_if<double>(&other.m_value));
    // Text, booleans, dates and lists fall to the variant's comparison. Lists compare item by item
    // through this operator, so [0.0] and [-0.0] differ.
    return m_value == other.m_value;
}

} // namespace backend
