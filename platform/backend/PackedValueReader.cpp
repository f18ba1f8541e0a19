/*
 * Decodes a record's MessagePack map into keyed values in a single forward pass, with a cursor
 * m_next moving toward m_end. read() decodes every member at once. members() walks the same bytes
 * in check-only mode and records each kept member's key and value offsets; readMember() later
 * re-reads one value from its offset. readItem() dispatches on the head byte and recurses through
 * readList() and readMembers(), with depth bounding the nesting; an item that runs past the end
 * fails the whole map. Nested maps become a value only when typedValue() recognises them.
 */
#include "backend/PackedValueReader.h"

#include "backend/File.h"
#include "backend/ValueCoder.h"
#include "backend/store/StoredValue.h"

#include <cstring>
#include <limits>
#include <utility>

namespace backend {

KeyedValues PackedValueReader::read(const std::vector<std::uint8_t>& packed) {
    PackedValueReader reader(packed.data(), packed.size());
    auto count = reader.readMapHead();
    if (!count)
        return {};
    KeyedValues::Entries members;
    // The record's own members sit at depth 1. A failure anywhere, or any byte left after the last
    // member, yields an empty KeyedValues rather than the members read so far.
    if (!reader.readMembers(*count, members, 1) || reader.m_next != reader.m_end)
        return {};
    return KeyedValues(std::move(members));
}

std::optional<std::vector<PackedValueReader::Member>>
PackedValueReader::members(const std::vector<std::uint8_t>& packed) {
    // PackedMember holds offsets in 32 bits, so larger buffers are refused before an offset could
    // wrap.
    if (packed.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    PackedValueReader reader(packed.data(), packed.size());
    auto count = reader.readMapHead();
    if (!count)
        return std::nullopt;
    // Offsets are kept relative to the buffer's start rather than as pointers, so they stay
    // meaningful for whatever vector later holds the same bytes.
    auto offset = [&](const std::uint8_t* at) {
        return static_cast<std::uint32_t>(at - packed.data());
    };
    std::vector<Member> members;
    // Every member takes at least two bytes, so a count the bytes cannot hold reserves nothing.
    if (*count <= packed.size() / 2)
        members.reserve(*count);
    // Each value is checked to know that it is whole and whether it stands for a value at all,
    // without making its texts and lists; it is read when its key is asked for.
    reader.m_checkOnly = true;
    for (std::size_t i = 0; i < *count; ++i) {
        Member member;
        std::size_t length = 0;
        if (!reader.readKeyLength(length))
            return std::nullopt;
        // Taken after the length head, so the key offset points at the key's first text byte; the
        // value offset then lands on the value's head byte, where readMember() restarts.
        member.keyOffset = offset(reader.m_next);
        member.keyLength = static_cast<std::uint32_t>(length);
        if (!reader.skip(length))
            return std::nullopt;
        member.valueOffset = offset(reader.m_next);
        std::optional<Value> value;
        // In check-only mode, texts are skipped and lists are not built, but nested maps are still
        // decoded so typedValue() can judge them. A Skipped item (nil, binary, extension, an
        // unrecognised map) records no member, matching what read() leaves out.
        auto item = reader.readItem(value, 1);
        if (item == Item::Failed)
            return std::nullopt;
        if (item == Item::Read)
            members.push_back(member);
    }
    if (reader.m_next != reader.m_end)
        return std::nullopt;
    return members;
}

Value PackedValueReader::readMember(const std::vector<std::uint8_t>& packed, const Member& member) {
    // The reader starts at the value's head and stops after one item, so later members are never
    // touched. Depth 1 matches the depth members() checked the value at, so the same nesting limit
    // holds.
    PackedValueReader reader(packed.data() + member.valueOffset, packed.size() - member.valueOffset);
    std::optional<Value> value;
    reader.readItem(value, 1);
    // members() read this very value before: it is there.
    return std::move(*value);
}

// Only the three map heads are accepted. The fixed form carries the count in its low four bits
// (0x83 gives 3 members); the 16- and 32-bit forms are followed by a big-endian count. An empty
// buffer or any other head gives nothing.
std::optional<std::size_t> PackedValueReader::readMapHead() {
    if (m_next == m_end)
        return std::nullopt;
    std::uint8_t head = *m_next++;
    auto sized = [&](auto size) -> std::optional<std::size_t> {
        if (!readNumber(size))
            return std::nullopt;
        return size;
    };
    if (head >= 0x80 && head <= 0x8f)
        return head & 0x0f;
    if (head == 0xde)
        return sized(std::uint16_t());
    if (head == 0xdf)
        return sized(std::uint32_t());
    return std::nullopt; // the record's values must be a map
}

// Accepts the fixed text head, whose length is its low five bits (0xa5 gives 5), and the heads
// followed by an 8-, 16- or 32-bit length. Only the length is consumed here; the caller reads or
// skips the text bytes.
bool PackedValueReader::readKeyLength(std::size_t& length) {
    if (m_next == m_end)
        return false;
    std::uint8_t head = *m_next++;
    auto sized = [&](auto size) {
        if (!readNumber(size))
            return false;
        length = size;
        return true;
    };
    if (head >= 0xa0 && head <= 0xbf) {
        length = head & 0x1f;
        return true;
    }
    switch (head) {
    case 0xd9:
        return sized(std::uint8_t());
    case 0xda:
        return sized(std::uint16_t());
    case 0xdb:
        return sized(std::uint32_t());
    default:
        return false; // keys are texts
    }
}

// Fails without moving the cursor when fewer than sizeof(Number) bytes remain. The bytes are
// gathered into an unsigned integer of the same width and then copied bit for bit into Number, so
// floats and signed types get their exact encoded pattern; for example, the bytes 0x01 0x02 as
// uint16_t give 0x0102, which is 258.
template <typename Number>
bool PackedValueReader::readNumber(Number& number) {
    if (static_cast<std::size_t>(m_end - m_next) < sizeof(Number))
        return false;
    // MessagePack writes numbers big-endian.
    std::conditional_t<
        sizeof(Number) == 1, std::uint8_t,
        std::conditional_t<sizeof(Number) == 2, std::uint16_t,
                           std::conditional_t<sizeof(Number) == 4, std::uint32_t, std::uint64_t>>>
        bits = 0;
    for (std::size_t i = 0; i < sizeof(Number); ++i)
        bits = static_cast<decltype(bits)>((bits << 8) | m_next[i]);
    m_next += sizeof(Number);
    std::memcpy(&number, &bits, sizeof(Number));
    return true;
}

// The length is checked against the bytes left before anything is copied; on failure the cursor
// and text stay as they were.
bool PackedValueReader::readText(std::size_t length, std::string& text) {
    if (static_cast<std::size_t>(m_end - m_next) < length)
        return false;
    text.assign(reinterpret_cast<const char*>(m_next), length);
    m_next += length;
    return true;
}

bool PackedValueReader::skip(std::size_t length) {
    if (static_cast<std::size_t>(m_end - m_next) < length)
        return false;
    m_next += length;
    return true;
}

// Keys are always copied, since readText ignores m_checkOnly. A member whose value comes back
// Skipped is dropped, key and all, so the entries can number fewer than count. Repeated keys are
// kept in the order written.
bool PackedValueReader::readMembers(std::size_t count, KeyedValues::Entries& members, int depth) {
    // Every member takes at least two bytes, so a count the bytes cannot hold reserves nothing.
    if (count <= static_cast<std::size_t>(m_end - m_next) / 2)
        members.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t length = 0;
        if (!readKeyLength(length))
            return false;
        std::string key;
        if (!readText(length, key))
            return false;
        std::optional<Value> value;
        auto item = readItem(value, depth);
        if (item == Item::Failed)
            return false;
        if (item == Item::Read)
            members.emplace_back(std::move(key), std::move(*value));
    }
    return true;
}

PackedValueReader::Item PackedValueReader::readList(std::size_t count, std::optional<Value>& value,
                                                    int depth) {
    Value::List items;
    // Each item takes at least one byte, so a count larger than the bytes left reserves nothing.
    if (!m_checkOnly && count <= static_cast<std::size_t>(m_end - m_next))
        items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<Value> item;
        auto read = readItem(item, depth + 1);
        if (read == Item::Failed)
            return Item::Failed;
        // Skipped items are dropped, so a list of 1, nil, 2 reads as two items. In check-only mode
        // the items are only walked for damage and the list stays empty, because only its kind
        // matters to members().
        if (read == Item::Read && !m_checkOnly)
            items.push_back(std::move(*item));
    }
    value.emplace(std::move(items));
    return Item::Read;
}

PackedValueReader::Item PackedValueReader::readItem(std::optional<Value>& value, int depth) {
    // Fails when no byte is left or the nesting passes MaximumDepth. Otherwise it consumes the
    // head and everything it announces. Read fills value; Skipped leaves value empty but the bytes
    // consumed; Failed can leave the cursor mid-item, so every caller abandons the whole map.
    if (m_next == m_end || depth > MaximumDepth)
        return Item::Failed;
    std::uint8_t head = *m_next++;
    // Every numeric form, integer or floating, becomes a double.
    auto number = [&](auto stored) {
        if (!readNumber(stored))
            return Item::Failed;
        value.emplace(static_cast<double>(stored));
        return Item::Read;
    };
    auto text = [&](std::size_t length) {
        if (m_checkOnly) {
            value.emplace(false); // stands in for the text: only its kind counts
            return skip(length) ? Item::Read : Item::Failed;
        }
        std::string read;
        if (!readText(length, read))
            return Item::Failed;
        value.emplace(std::move(read));
        return Item::Read;
    };
    // Binary payloads are consumed and give no value.
    auto skipped = [&](std::size_t length) {
        return skip(length) ? Item::Skipped : Item::Failed;
    };
    auto sized = [&](auto size, auto then) {
        if (!readNumber(size))
            return Item::Failed;
        return then(static_cast<std::size_t>(size));
    };
    auto map = [&](std::size_t count) {
        // Whether a map stands for a value depends on its texts: they are read even when checking.
        bool checkOnly = std::exchange(m_checkOnly, false);
        KeyedValues::Entries members;
        bool whole = readMembers(count, members, depth + 1);
        // The caller's mode comes back even after a nested map, so members() stays in check-only
        // mode for the next sibling.
        m_checkOnly = checkOnly;
        if (!whole)
            return Item::Failed;
        // A well-formed map that typedValue() does not recognise is Skipped, not Failed, so it
        // drops out of its parent without spoiling the record.
        value = typedValue(members);
        return value ? Item::Read : Item::Skipped;
    };
    auto list = [&](std::size_t count) {
        return readList(count, value, depth);
    };
    // The length counts only the data, hence the added byte for the type. For example, head 0xc7
    // with length 3 skips 4 bytes, and extension(4) skips 5.
    auto extension = [&](std::size_t length) {
        return skipped(length + 1);
    }; // a type byte, then the data

    // Positive fixed integers carry their value in the head itself: 0x2a reads as 42.
    if (head <= 0x7f) {
        value.emplace(static_cast<double>(head));
        return Item::Read;
    }
    if (head >= 0xe0) {
        // Negative fixed integers are the head read as a signed byte: 0xff reads as -1.
        value.emplace(static_cast<double>(static_cast<std::int8_t>(head)));
        return Item::Read;
    }
    // Ranges are tested in ascending order, so each test needs only its upper bound; by now the
    // head is at least 0x80.
    if (head <= 0x8f)
        return map(head & 0x0f);
    if (head <= 0x9f)
        return list(head & 0x0f);
    if (head <= 0xbf)
        return text(head & 0x1f);
    switch (head) {
    case 0xc0:
        // Nil consumes only its head and gives no value, so its member or list item is dropped.
        return Item::Skipped;
    case 0xc2:
        value.emplace(false);
        return Item::Read;
    case 0xc3:
        value.emplace(true);
        return Item::Read;
    case 0xc4:
        return sized(std::uint8_t(), skipped);
    case 0xc5:
        return sized(std::uint16_t(), skipped);
    case 0xc6:
        return sized(std::uint32_t(), skipped);
    case 0xc7:
        return sized(std::uint8_t(), extension);
    case 0xc8:
        return sized(std::uint16_t(), extension);
    case 0xc9:
        return sized(std::uint32_t(), extension);
    case 0xca:
        return number(float());
    case 0xcb:
        return number(double());
    case 0xcc:
        return number(std::uint8_t());
    case 0xcd:
        return number(std::uint16_t());
    case 0xce:
        return number(std::uint32_t());
    case 0xcf:
        return number(std::uint64_t());
    case 0xd0:
        return number(std::int8_t());
    case 0xd1:
        return number(std::int16_t());
    case 0xd2:
        return number(std::int32_t());
    case 0xd3:
        return number(std::int64_t());
    case 0xd4:
        return extension(1);
    case 0xd5:
        return extension(2);
    case 0xd6:
        return extension(4);
    case 0xd7:
        return extension(8);
    case 0xd8:
        return extension(16);
    case 0xd9:
        return sized(std::uint8_t(), text);
    case 0xda:
        return sized(std::uint16_t(), text);
    case 0xdb:
        return sized(std::uint32_t(), text);
    case 0xdc:
        return sized(std::uint16_t(), list);
    case 0xdd:
        return sized(std::uint32_t(), list);
    case 0xde:
        return sized(std::uint16_t(), map);
    case 0xdf:
        return sized(std::uint32_t(), map);
    default:
        return Item::Failed; // 0xc1 is never used
    }
}

// A map is recognised by the text under store::StoredValue::TypeKey together with the members its
// type needs. A missing member, or one of the wrong kind (for example a Date whose seconds is
// text), yields nothing, and the map is then skipped. When a key repeats, its last occurrence is
// used.
std::optional<Value> PackedValueReader::typedValue(const KeyedValues::Entries& members) {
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
