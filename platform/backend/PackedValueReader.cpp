#include "backend/PackedValueReader.h"

#include "backend/File.h"
#include "backend/ValueCoder.h"
#include "backend/store/StoredValue.h"

namespace backend {

std::map<std::string, Value> PackedValueReader::read(const std::vector<std::uint8_t>& packed) {
    PackedValueReader reader;
    if (!nlohmann::json::sax_parse(packed, &reader, nlohmann::json::input_format_t::msgpack))
        return {};
    return std::move(reader.m_result);
}

bool PackedValueReader::start_object(std::size_t) {
    m_frames.emplace_back();
    return true;
}

bool PackedValueReader::key(string_t& key) {
    if (m_frames.empty())
        return false;
    m_frames.back().pendingKey = std::move(key);
    return true;
}

bool PackedValueReader::start_array(std::size_t) {
    m_frames.emplace_back();
    m_frames.back().isList = true;
    return true;
}

bool PackedValueReader::end_array() {
    if (m_frames.empty() || !m_frames.back().isList)
        return false;
    Value list(std::move(m_frames.back().items));
    m_frames.pop_back();
    return add(std::move(list));
}

bool PackedValueReader::end_object() {
    if (m_frames.empty() || m_frames.back().isList)
        return false;
    auto members = std::move(m_frames.back().members);
    m_frames.pop_back();
    if (m_frames.empty()) {
        // A key written twice (damaged data) keeps its last value.
        for (auto& [key, value] : members)
            m_result.insert_or_assign(m_result.end(), std::move(key), std::move(value));
        return true;
    }
    auto value = typedValue(members);
    return value ? add(std::move(*value)) : true;
}

bool PackedValueReader::add(Value value) {
    if (m_frames.empty())
        return false; // the record's values must be a map
    auto& frame = m_frames.back();
    if (frame.isList)
        frame.items.push_back(std::move(value));
    else
        frame.members.emplace_back(std::move(frame.pendingKey), std::move(value));
    return true;
}

std::optional<Value> PackedValueReader::typedValue(const Members& members) {
    auto member = [&](const char* key) -> const Value* {
        const Value* found = nullptr; // the last one, as a map would keep
        for (auto& [name, value] : members) {
            if (name == key)
                found = &value;
        }
        return found;
    };
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto* found = member(key);
        return found ? found->text() : std::nullopt;
    };
    auto type = text(store::StoredValue::TypeKey);
    if (!type)
        return std::nullopt;
    if (*type == "File" && text("id") && text("name"))
        return Value(File::createStored(*text("id"), *text("name")));
    if (*type == "Pointer" && text("className") && text("objectId"))
        return Value(ValueCoder::makeReference(*text("className"), *text("objectId")));
    auto* seconds = member("seconds");
    if (*type == "Date" && seconds && seconds->number())
        return Value(Date(*seconds->number()));
    return std::nullopt;
}

} // namespace backend
