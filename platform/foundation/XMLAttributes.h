#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// The attributes of one element start, valid only during the delegate operation that receives them.
// Nothing is copied until asked: a reader that ignores attributes pays nothing for them. Names are
// as written, or "prefix:local" (or the local name) under namespace processing.
class XMLAttributes {
public:
    // expat's list: name, value, name, value, ..., null. With namespace processing a name is
    // "uri<separator>local[<separator>prefix]".
    XMLAttributes(const char** raw, bool namespaced, char separator)
        : m_raw(raw), m_namespaced(namespaced), m_separator(separator) {}
    XMLAttributes(const XMLAttributes&) = delete;
    XMLAttributes& operator=(const XMLAttributes&) = delete;

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    std::optional<std::string_view> valueForName(std::string_view name) const;
    // Every attribute by name, built on the first call.
    const std::map<std::string, std::string>& dictionary() const;

private:
    std::string nameAt(std::size_t index) const;

    const char** m_raw;
    bool m_namespaced;
    char m_separator;
    mutable std::optional<std::map<std::string, std::string>> m_dictionary;
};

} // namespace foundation
