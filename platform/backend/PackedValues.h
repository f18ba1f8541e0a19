#pragma once

#include "backend/PackedMember.h"
#include "backend/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend {

// A fetched record's values kept as the store packed them, each decoded when its key is asked for.
// A find hands a screen thousands of records of which it reads a few keys: checking and indexing the
// bytes is the only work done for a record up front, on the worker that found it, and a record costs
// its bytes and a small index instead of a value per key.
class PackedValues {
public:
    using Entries = std::vector<std::pair<std::string, Value>>;

    // Takes the bytes and indexes them; nothing, and the bytes left where they are, when they are
    // damaged (see PackedValueReader) or do not give their keys in strictly ascending order, as the
    // store writes them: such bytes are better read whole.
    static std::optional<PackedValues> index(std::vector<std::uint8_t>& packed);

    // The key's value, decoded at its first look-up and kept as long as this object lives; null when
    // the record has no such key.
    const Value* find(std::string_view key) const;
    // The key's value, decoded afresh unless it is kept: nothing is kept for it.
    std::optional<Value> copyOf(std::string_view key) const;
    // Every key and value in key order; kept values are copied, so that files and references stay
    // the same objects.
    Entries entries() const;
    std::size_t size() const { return m_members.size(); }

private:
    static constexpr std::size_t LinearSearchLimit = 24;

    PackedValues(std::vector<std::uint8_t> packed, std::vector<PackedMember> members);
    std::optional<std::size_t> memberIndex(std::string_view key) const;
    std::string_view keyAt(std::size_t index) const;
    static std::string_view keyIn(const std::vector<std::uint8_t>& bytes, const PackedMember& member);
    Value decode(std::size_t index) const;

    std::vector<std::uint8_t> m_bytes;
    std::vector<PackedMember> m_members;
    // Decoded values by member, made at the first look-up of any key; a value never moves once made.
    mutable std::vector<std::unique_ptr<Value>> m_kept;
};

} // namespace backend
