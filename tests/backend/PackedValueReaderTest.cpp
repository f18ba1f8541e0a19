/*
 * Tests PackedValueReader::read, which turns the MessagePack bytes of one record map into
 * KeyedValues. Most inputs are built with nlohmann::json::to_msgpack, which picks the smallest
 * encoding for each value, so one record reaches many integer, float, string and array widths. A
 * few hand-built byte sequences cover input that to_msgpack never produces. StoredValue builds the
 * map forms the store uses for files, pointers and dates. Results are read with find, which gives
 * a pointer, and through keysOf in iteration order.
 */
#include "backend/PackedValueReader.h"
#include "backend/File.h"
#include "backend/Object.h"
#include "backend/store/StoredValue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using backend::PackedValueReader;
using backend::Value;
using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Lists keys in the order iteration gives them; the tests expect that order to be sorted.
std::vector<std::string> keysOf(const backend::KeyedValues& values) {
    std::vector<std::string> keys;
    for (auto& [key, value] : values)
        keys.push_back(key);
    return keys;
}

} // namespace

// Every kind of value the store writes, in every width MessagePack gives it, reads back as it was.
TEST(PackedValueReader, ReadsEveryEncodingTheStoreWrites) {
    std::vector<json> manyItems;
    // Twenty items are more than MessagePack's shortest array form holds, so the long list takes a
    // wider array encoding.
    for (int i = 0; i < 20; ++i)
        manyItems.push_back("item" + std::to_string(i));
    // Integers range from small values to one past 32 bits and one past the signed 64-bit range.
    // Text lengths 40, 300 and 70000 each pass one of MessagePack's shorter string-length widths.
    json values = {{"small", 7},
                   {"negative", -3},
                   {"byte", 200},
                   {"short", -30000},
                   {"large", 5'000'000'000LL},
                   {"unsigned", 18'000'000'000'000'000'000ULL},
                   {"half", 0.5},         // exact in single precision
                   {"latitude", 47.6553}, // double precision
                   {"yes", true},
                   {"no", false},
                   {"short text", "Ada"},
                   {"text of 40", std::string(40, 'x')},
                   {"text of 300", std::string(300, 'y')},
                   {"text of 70000", std::string(70'000, 'z')},
                   {"empty", ""},
                   {"list", {"MATH 1000", 2, true}},
                   {"long list", manyItems},
                   {"nested", {{1, 2}, {"three"}}},
                   {"picture", backend::store::StoredValue::file("file1", "photo.png")},
                   {"sender", backend::store::StoredValue::pointer("_User", "user1")},
                   {"sent", backend::store::StoredValue::date(1'700'000'000.25)}};
    // read takes the whole byte vector and returns the members by name.
    auto read = PackedValueReader::read(json::to_msgpack(values));

    ASSERT_EQ(read.size(), values.size());
    EXPECT_EQ(read.find("small")->number(), 7);
    EXPECT_EQ(read.find("negative")->number(), -3);
    EXPECT_EQ(read.find("byte")->number(), 200);
    EXPECT_EQ(read.find("short")->number(), -30000);
    EXPECT_EQ(read.find("large")->number(), 5'000'000'000.0);
    // A value beyond the signed 64-bit range still reads as a double of the same size.
    EXPECT_EQ(read.find("unsigned")->number(), 18'000'000'000'000'000'000.0);
    EXPECT_EQ(read.find("half")->number(), 0.5);
    EXPECT_EQ(read.find("latitude")->number(), 47.6553);
    EXPECT_EQ(read.find("yes")->boolean(), true);
    EXPECT_EQ(read.find("no")->boolean(), false);
    EXPECT_EQ(read.find("short text")->text(), "Ada");
    EXPECT_EQ(read.find("text of 40")->text(), std::string(40, 'x'));
    EXPECT_EQ(read.find("text of 300")->text(), std::string(300, 'y'));
    EXPECT_EQ(read.find("text of 70000")->text(), std::string(70'000, 'z'));
    EXPECT_EQ(read.find("empty")->text(), "");
    EXPECT_EQ(*read.find("list"), Value(Value::List{"MATH 1000", 2, true}));
    EXPECT_EQ(read.find("long list")->list()->size(), 20u);
    EXPECT_EQ(read.find("long list")->list()->back().text(), "item19");
    EXPECT_EQ(*read.find("nested"), Value(Value::List{Value::List{1, 2}, Value::List{"three"}}));
    auto picture = read.find("picture")->file();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->fileId(), "file1");
    EXPECT_EQ(picture->name(), "photo.png");
    auto sender = read.find("sender")->object();
    ASSERT_TRUE(sender);
    EXPECT_EQ(sender->className(), "_User");
    EXPECT_EQ(sender->objectId(), "user1");
    // A pointer reads as an object with only its class and id; its data is not loaded.
    EXPECT_FALSE(sender->isDataAvailable());
    EXPECT_EQ(read.find("sent")->date()->timeIntervalSince1970(), 1'700'000'000.25);
}

// Nothing stands for no value: nil members and items, binary and extension data, and maps that are
// no typed value are left out; the rest of the record is read.
TEST(PackedValueReader, LeavesOutWhatIsNoValue) {
    // Every member except name and list stands for no value and must be dropped without failing
    // the rest of the record.
    json values = {{"name", "Ada"},
                   {"nothing", nullptr},
                   {"list", {1, nullptr, 2}},
                   {"blob", json::binary({1, 2, 3})},
                   {"tagged", json::binary({4, 5}, 7)},
                   {"plain map", {{"a", 1}}},
                   {"unknown type", {{"__type", "Bytes"}, {"id", "x"}}},
                   {"file without name", {{"__type", "File"}, {"id", "x"}}}};
    auto read = PackedValueReader::read(json::to_msgpack(values));
    // Only the two real members remain, in sorted order, and the nil inside the list is dropped,
    // leaving two items.
    EXPECT_EQ(keysOf(read), (std::vector<std::string>{"list", "name"}));
    EXPECT_EQ(*read.find("list"), Value(Value::List{1, 2}));
}

// Members written out of order or twice (damaged data) come out sorted, the last of a key kept.
TEST(PackedValueReader, SortsMembersAndKeepsTheLastOfAKey) {
    // Built by hand, because to_msgpack writes a json object from a sorted map, once per key.
    Bytes packed = {0x83, 0xa1, 'b', 0x01, 0xa1, 'a', 0x02, 0xa1, 'b', 0x03};
    auto read = PackedValueReader::read(packed);
    // a comes first though it was written second, and b keeps the later of its two values.
    EXPECT_EQ(keysOf(read), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(read.find("a")->number(), 2);
    EXPECT_EQ(read.find("b")->number(), 3);
}

// Bytes that are not one whole map read as no values, whatever is wrong with them.
TEST(PackedValueReader, DamagedBytesReadAsNoValues) {
    auto whole = json::to_msgpack(json{{"name", "Ada"}, {"classes", {"MATH 1000", "PHYS 1001"}}, {"n", 1.5}});
    ASSERT_EQ(PackedValueReader::read(whole).size(), 3u);
    // Every strict prefix of a valid record, including no bytes at all, must read as empty, not as
    // part of a record.
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_TRUE(PackedValueReader::read(Bytes(whole.begin(), whole.begin() + size)).empty()) << size;

    auto trailing = whole;
    // A valid map followed by one more byte is rejected as a whole.
    trailing.push_back(0xc0);
    Bytes deep(200, 0x91); // a list in a list in a list ...
    // The nested lists sit as the value of one key and end in a number, so only the depth is
    // wrong.
    deep.insert(deep.begin(), {0x81, 0xa1, 'k'});
    deep.push_back(0x01);
    // Each case is labelled by what is wrong with it, and every one must give an empty result with
    // no partial members.
    const std::vector<std::pair<const char*, Bytes>> damaged = {
        {"a byte after the map", trailing},
        {"a list, not a map", {0x91, 0x01}},
        {"a number, not a map", {0x05}},
        {"a key that is a number", {0x81, 0x01, 0x02}},
        {"the byte never used", {0x81, 0xa1, 'k', 0xc1}},
        {"a count past the end", {0xdf, 0xff, 0xff, 0xff, 0xff, 0xa1, 'k', 0x01}},
        {"a text past the end", {0x81, 0xa1, 'k', 0xdb, 0x7f, 0xff, 0xff, 0xff, 'a'}},
        {"a list past the end", {0x81, 0xa1, 'k', 0xdd, 0x7f, 0xff, 0xff, 0xff, 0x01}},
        {"nesting deeper than any value", deep},
    };
    for (auto& [what, bytes] : damaged)
        EXPECT_TRUE(PackedValueReader::read(bytes).empty()) << what;
}
