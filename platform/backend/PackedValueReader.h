#pragma once

#include "backend/Value.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace backend {

// Reads a record's packed values (a MessagePack map, encoded as store::StoredValue describes) straight
// into values, without building a JSON tree first: a find's answer is read once. Each map's members
// are gathered in a flat list, in the order the store wrote them (sorted by key), so the record's own
// map is filled at its end without a search per key. Values of a kind it does not know are left out.
class PackedValueReader : public nlohmann::json_sax<nlohmann::json> {
public:
    static std::map<std::string, Value> read(const std::vector<std::uint8_t>& packed);

    bool null() override { return true; }
    bool boolean(bool flag) override { return add(Value(flag)); }
    bool number_integer(number_integer_t number) override { return add(Value(static_cast<double>(number))); }
    bool number_unsigned(number_unsigned_t number) override {
        return add(Value(static_cast<double>(number)));
    }
    bool number_float(number_float_t number, const string_t&) override { return add(Value(number)); }
    bool string(string_t& text) override { return add(Value(std::move(text))); }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override;
    bool key(string_t& key) override;
    bool end_object() override;
    bool start_array(std::size_t) override;
    bool end_array() override;
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    using Members = std::vector<std::pair<std::string, Value>>;
    struct Frame {
        bool isList = false;
        Members members;
        Value::List items;
        std::string pendingKey;
    };
    bool add(Value value);
    // A typed map ({"__type": "File", ...}) as the value it stands for.
    static std::optional<Value> typedValue(const Members& members);

    std::vector<Frame> m_frames;
    std::map<std::string, Value> m_result;
};

} // namespace backend
