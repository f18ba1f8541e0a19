#pragma once

#include "backend/KeyedValues.h"
#include "backend/PackedMember.h"
#include "backend/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backend {

// Reads a record's packed values (a MessagePack map, encoded as store::StoredValue describes) straight
// from its bytes into values: strings are copied once, numbers converted in place, and the map's
// members, written by the store sorted by key, become the record's list as they come. A find's answer
// is read on a worker, so this is the one pass its records take.
//
// Nil, binary and extension items, and maps that stand for no value, are left out. Bytes that are not
// one whole, well-formed map (a short item, a key that is not a string, a byte after the map, nesting
// deeper than any stored value) read as no values at all.
class PackedValueReader {
public:
    using Member = PackedMember;

    static KeyedValues read(const std::vector<std::uint8_t>& packed);
    // The members that hold a value, in the order written, after checking the whole map as read()
    // does: nothing when read() would find no values for damage. Maps of more than 4 GB are not
    // indexed (nothing, though they may be whole).
    static std::optional<std::vector<Member>> members(const std::vector<std::uint8_t>& packed);
    // The value of a member that members() found.
    static Value readMember(const std::vector<std::uint8_t>& packed, const Member& member);

private:
    // What one item turned out to be.
    enum class Item { Failed, Skipped, Read };
    static constexpr int MaximumDepth = 64;

    PackedValueReader(const std::uint8_t* bytes, std::size_t size) : m_next(bytes), m_end(bytes + size) {}

    // The member count of the map that the bytes must be; nothing when they start with no map.
    std::optional<std::size_t> readMapHead();
    // A member's key: texts only.
    bool readKeyLength(std::size_t& length);
    Item readItem(std::optional<Value>& value, int depth);
    bool readMembers(std::size_t count, KeyedValues::Entries& members, int depth);
    Item readList(std::size_t count, std::optional<Value>& value, int depth);
    bool readText(std::size_t length, std::string& text);
    bool skip(std::size_t length);
    template <typename Number>
    bool readNumber(Number& number);
    // A typed map ({"__type": "File", ...}) as the value it stands for.
    static std::optional<Value> typedValue(const KeyedValues::Entries& members);

    const std::uint8_t* m_next;
    const std::uint8_t* m_end;
    // Checking only: texts and lists are walked through but not made (see members()).
    bool m_checkOnly = false;
};

} // namespace backend
