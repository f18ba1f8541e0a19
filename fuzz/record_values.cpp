// Record values as the store hands them out: a MessagePack map read into values, as JSON, and into
// an object of the record's class; left packed, the same bytes must give the same values.
#include "backend/Object.h"
#include "backend/PackedValueReader.h"
#include "backend/ValueCoder.h"
#include "backend/store/RecordData.h"

#include <cstddef>
#include <cstdint>

namespace {

// Equal, or stored alike: a number or date that is not a number is never equal to itself.
bool same(const backend::Value& a, const backend::Value& b) {
    using backend::ValueCoder;
    return a == b || nlohmann::json::to_msgpack(ValueCoder::encode(a)) ==
                         nlohmann::json::to_msgpack(ValueCoder::encode(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> packed(data, data + size);
    auto whole = backend::PackedValueReader::read(packed);
    // Left packed, the same bytes give the same values, key by key and listed.
    auto lazy = backend::KeyedValues::unpackedWhenAskedFor(packed);
    for (auto& [key, value] : whole) {
        auto found = lazy.find(key);
        auto copy = lazy.copyOf(key);
        if (!found || !copy || !same(*found, value) || !same(*copy, value))
            __builtin_trap();
    }
    if (lazy.size() != whole.size())
        __builtin_trap();
    backend::store::RecordData record;
    // The first byte picks the class, so users (a class of their own) are read too.
    record.className = size > 0 && data[0] % 2 == 0 ? "_User" : "Message";
    record.objectId = "FuzzRecord01";
    record.packedValues = std::move(packed);
    record.values();
    auto object = backend::ValueCoder::makeObject(record);
    for (auto& key : object->allKeys())
        object->objectForKey(key);
    return 0;
}
