#pragma once

#include "backend/Date.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace backend {

class File;
class Object;

// One keyed value of a backend object: text, number, boolean, list of values, stored file, reference
// to another object, or date. There is no "nothing" value: a key is either set or absent, and a null
// file or object reference is refused when it is set.
class Value {
public:
    using List = std::vector<Value>;

    Value(std::string text) : m_value(std::move(text)) {}
    Value(const char* text) : m_value(std::string(text)) {}
    template <typename Number>
    requires(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool>) Value(Number number)
        : m_value(static_cast<double>(number)) {}
    Value(bool flag) : m_value(flag) {}
    Value(List list) : m_value(std::move(list)) {}
    Value(const std::vector<std::string>& texts);
    Value(std::shared_ptr<File> file) : m_value(std::move(file)) {}
    // A file is not an object: ruling it out first spares the base test on a File that is only
    // declared here (clang refuses that test on an incomplete type).
    template <typename Record>
    requires(!std::is_same_v<Record, File> && std::is_base_of_v<Object, Record>)
        Value(std::shared_ptr<Record> object)
        : m_value(std::shared_ptr<Object>(std::move(object))) {}
    Value(Date date) : m_value(date) {}

    bool isText() const { return std::holds_alternative<std::string>(m_value); }
    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    bool isBoolean() const { return std::holds_alternative<bool>(m_value); }
    bool isList() const { return std::holds_alternative<List>(m_value); }
    bool isFile() const { return std::holds_alternative<std::shared_ptr<File>>(m_value); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<Object>>(m_value); }
    bool isDate() const { return std::holds_alternative<Date>(m_value); }

    // Each accessor gives nothing when the value is of another kind.
    std::optional<std::string> text() const;
    std::optional<double> number() const;
    std::optional<bool> boolean() const;
    const List* list() const;
    // The list's texts; nothing when this is not a list or holds anything but texts.
    std::optional<std::vector<std::string>> texts() const;
    std::shared_ptr<File> file() const;
    std::shared_ptr<Object> object() const;
    std::optional<Date> date() const;

    // A null file or object reference: such a value is never stored.
    bool isNull() const;

    // As the store keeps them: values of different kinds differ (1 is not true); texts, numbers (with
    // their sign: -0 is not 0), booleans and dates compare by value, lists element by element in order,
    // files and references by identity of what they stand for (stored id when there is one).
    bool operator==(const Value& other) const;

private:
    std::variant<std::string, double, bool, List, std::shared_ptr<File>, std::shared_ptr<Object>, Date>
        m_value;
};

} // namespace backend
