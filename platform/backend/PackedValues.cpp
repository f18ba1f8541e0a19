/*
 * Holds a record's packed bytes with an index of member offsets and decodes values lazily. index()
 * checks the bytes and builds the index once; memberIndex() locates a key; find(), copyOf() and
 * entries() decode through PackedValueReader::readMember(). find() caches what it decodes in
 * m_kept, which is sized at the first look-up. copyOf() and entries() reuse cached values but
 * cache nothing.
 */
#include "backend/PackedValues.h"

#include "backend/PackedValueReader.h"

namespace backend {

std::optional<PackedValues> PackedValues::index(std::vector<std::uint8_t>& packed) {
    auto members = PackedValueReader::members(packed);
    if (!members)
        return std::nullopt;
    // Checking strict ascending order pair by pair rules out duplicate keys and allows the halving
    // search. packed is only moved on success, so a refusal leaves the bytes with the caller.
    for (std::size_t i = 1; i < members->size(); ++i) {
        if (!(keyIn(packed, (*members)[i - 1]) < keyIn(packed, (*members)[i])))
            return std::nullopt;
    }
    return PackedValues(std::move(packed), std::move(*members));
}

PackedValues::PackedValues(std::vector<std::uint8_t> packed, std::vector<PackedMember> members)
    : m_bytes(std::move(packed)), m_members(std::move(members)) {}

std::string_view PackedValues::keyIn(const std::vector<std::uint8_t>& bytes, const PackedMember& member) {
    return {reinterpret_cast<const char*>(bytes.data()) + member.keyOffset, member.keyLength};
}

std::string_view PackedValues::keyAt(std::size_t index) const {
    return keyIn(m_bytes, m_members[index]);
}

std::optional<std::size_t> PackedValues::memberIndex(std::string_view key) const {
    // A record holds a dozen keys or so: a look at each length finds the key with one comparison of
    // text. Larger maps are searched by halves.
    if (m_members.size() <= LinearSearchLimit) {
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            if (m_members[i].keyLength == key.size() && keyAt(i) == key)
                return i;
        }
        return std::nullopt;
    }
    // This is a lower-bound search: low ends at the first key not less than the target. For
    // example, with keys a, c, e, a search for d stops at e and misses.
    std::size_t low = 0;
    std::size_t high = m_members.size();
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        if (keyAt(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < m_members.size() && keyAt(low) == key)
        return low;
    return std::nullopt;
}

Value PackedValues::decode(std::size_t index) const {
    return PackedValueReader::readMember(m_bytes, m_members[index]);
}

const Value* PackedValues::find(std::string_view key) const {
    auto index = memberIndex(key);
    if (!index)
        return nullptr;
    if (m_kept.empty())
        m_kept.resize(m_members.size());
    auto& kept = m_kept[*index];
    if (!kept)
        kept = std::make_unique<Value>(decode(*index));
    return kept.get();
}

std::optional<Value> PackedValues::copyOf(std::string_view key) const {
    auto index = memberIndex(key);
    if (!index)
        return std::nullopt;
    if (!m_kept.empty() && m_kept[*index])
        return *m_kept[*index];
    return decode(*index);
}

PackedValues::Entries PackedValues::entries() const {
    Entries entries;
    entries.reserve(m_members.size());
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        bool kept = !m_kept.empty() && m_kept[i];
        entries.emplace_back(std::string(keyAt(i)), kept ? *m_kept[i] : decode(i));
    }
    return entries;
}

} // namespace backend
