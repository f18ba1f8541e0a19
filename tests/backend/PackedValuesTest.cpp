/*
 * Checks that KeyedValues::unpackedWhenAskedFor, which keeps a record's MessagePack bytes and
 * decodes members when asked, agrees with PackedValueReader::read, which decodes the whole record
 * at once. storedRecord supplies one record with every value kind plus members that stand for no
 * value. expectSameValues compares two KeyedValues by walking them. Further tests check that
 * pointers from find stay valid across later finds, sets, listing and copies. Last,
 * ValueCoder::makeObject builds an object over such a record, and only the keys set on it become
 * dirty.
 */
#include "backend/File.h"
#include "backend/KeyedValues.h"
#include "backend/Object.h"
#include "backend/PackedValueReader.h"
#include "backend/ValueCoder.h"
#include "backend/store/StoredValue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using backend::KeyedValues;
using backend::PackedValueReader;
using backend::Value;
using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A record as the store writes it: every kind of value, and members that stand for none.
json storedRecord() {
    return {{"firstName", "Ada"},
            {"long text", std::string(300, 'y')},
            {"latitude", 47.6553},
            {"count", 5'000'000'000LL},
            {"active", true},
            {"activeClasses", {"BIO 180", "MATH 1000"}},
            {"nested", {{1, 2}, {"three", nullptr}}},
            {"nothing", nullptr},
            {"blob", json::binary({1, 2, 3})},
            {"plain map", {{"a", 1}}},
            {"profilePicture", backend::store::StoredValue::file("file1", "photo.png")},
            {"sender", backend::store::StoredValue::pointer("_User", "user1")},
            {"sent", backend::store::StoredValue::date(1'700'000'000.25)}};
}

// Walks both containers in step, so keys must match in the same order, not merely as sets.
void expectSameValues(const KeyedValues& lazy, const KeyedValues& whole, const std::string& what) {
    // ASSERT_EQ returns only from this helper, so the caller goes on to its next case.
    ASSERT_EQ(lazy.size(), whole.size()) << what;
    auto entry = whole.begin();
    for (auto& [key, value] : lazy) {
        EXPECT_EQ(key, entry->first) << what;
        EXPECT_TRUE(value == entry->second) << what << ": " << key;
        ++entry;
    }
}

} // namespace

// Values left packed read exactly as the same bytes read whole: key by key, as copies, and listed;
// for the store's bytes, for members out of order or twice, and for damaged bytes.
TEST(PackedValues, ReadAsTheSameBytesReadWhole) {
    auto stored = json::to_msgpack(storedRecord());
    auto whole = PackedValueReader::read(stored);
    // The same bytes, kept packed for comparison with the whole read.
    auto lazy = KeyedValues::unpackedWhenAskedFor(stored);
    for (auto& [key, value] : whole) {
        // copyOf gives an owned value and find a pointer into the container; both must equal the
        // whole read's value for every key.
        ASSERT_TRUE(lazy.copyOf(key)) << key;
        EXPECT_TRUE(*lazy.copyOf(key) == value) << key;
        ASSERT_TRUE(lazy.find(key)) << key;
        EXPECT_TRUE(*lazy.find(key) == value) << key;
    }
    // Members with no value, a key never written and the empty key are absent through both calls.
    for (auto* absent : {"nothing", "blob", "plain map", "missing", ""}) {
        EXPECT_FALSE(lazy.find(absent)) << absent;
        EXPECT_FALSE(lazy.copyOf(absent)) << absent;
    }
    expectSameValues(lazy, whole, "the store's bytes");

    // Each case, damaged and empty bytes included, must give the same keys and values lazily as
    // whole, so damage is detected in the same way.
    std::vector<std::pair<const char*, Bytes>> cases = {
        {"members out of order", {0x83, 0xa1, 'b', 0x01, 0xa1, 'a', 0x02, 0xa1, 'c', 0x03}},
        {"a key twice", {0x83, 0xa1, 'a', 0x01, 0xa1, 'b', 0x02, 0xa1, 'b', 0x03}},
        {"the same key after a member with no value", {0x82, 0xa1, 'a', 0xc0, 0xa1, 'a', 0x02}},
        {"a short map", Bytes(stored.begin(), stored.begin() + stored.size() / 2)},
        {"a byte after the map",
         [&] {
             auto bytes = stored;
             bytes.push_back(0xc0);
             return bytes;
         }()},
        {"a list, not a map", {0x91, 0x01}},
        {"no bytes", {}},
    };
    for (auto& [what, bytes] : cases)
        expectSameValues(KeyedValues::unpackedWhenAskedFor(bytes), PackedValueReader::read(bytes), what);
}

// What was found stays valid while other keys are decoded, set and listed; a file or reference found
// twice is one object; a value set lies over the packed one.
TEST(PackedValues, FoundValuesStayPutAndSetValuesLieOver) {
    auto values = KeyedValues::unpackedWhenAskedFor(json::to_msgpack(storedRecord()));
    // These pointers are held across the sets and listing below to show they stay valid.
    auto* classes = values.find("activeClasses");
    auto* name = values.find("firstName");
    ASSERT_TRUE(classes && name);
    // Two finds of the file give the same file object, compared by pointer.
    EXPECT_EQ(values.find("profilePicture")->file(), values.find("profilePicture")->file());
    auto sender = values.find("sender")->object();
    EXPECT_EQ(values.copyOf("sender")->object(), sender) << "a copy of a value found is the value kept";

    // Setting replaces what find and copyOf give for firstName, and adds zeta as a new key.
    values.set("firstName", "Grace");
    values.set("zeta", 1);
    EXPECT_EQ(values.find("firstName")->text(), "Grace");
    EXPECT_EQ(values.copyOf("firstName")->text(), "Grace");
    EXPECT_EQ(*classes, Value(std::vector<std::string>{"BIO 180", "MATH 1000"})); // still readable
    auto picture = values.find("profilePicture")->file();

    std::vector<std::string> keys;
    for (auto& [key, value] : values)
        keys.push_back(key);
    // Listing gives packed and set keys together in sorted order, with zeta last; the members with
    // no value are absent.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"active", "activeClasses", "count", "firstName", "latitude",
                                        "long text", "nested", "profilePicture", "sender", "sent", "zeta"}));
    EXPECT_EQ(values.find("firstName")->text(), "Grace");
    EXPECT_EQ(values.find("profilePicture")->file(), picture) << "the same file after listing";
    EXPECT_EQ(*classes, Value(std::vector<std::string>{"BIO 180", "MATH 1000"}));
    // name was found before the set, so it still reads the old value: set does not overwrite the
    // value that pointer refers to.
    EXPECT_EQ(name->text(), "Ada") << "the value found before it was set stays as it was";

    // A copy carries both the packed values and the set ones.
    KeyedValues copy = values;
    EXPECT_EQ(copy.size(), keys.size());
    EXPECT_EQ(copy.find("zeta")->number(), 1);
}

// A fetched object reads its keys from the packed record; saving it again sends only what was set.
TEST(PackedValues, AFetchedObjectReadsAndChangesItsKeys) {
    backend::store::RecordData record;
    record.className = "Message";
    record.objectId = "message01";
    // The record's values are set from the stored form, and makeObject builds an object over them
    // with no key dirty.
    record.setValues(storedRecord());
    auto object = backend::ValueCoder::makeObject(record);
    EXPECT_EQ(object->stringForKey("firstName"), "Ada");
    EXPECT_EQ(object->stringListForKey("activeClasses"), (std::vector<std::string>{"BIO 180", "MATH 1000"}));
    EXPECT_EQ(object->numberForKey("latitude"), 47.6553);
    EXPECT_EQ(object->booleanForKey("active"), true);
    // The same file object comes back each time, as in the KeyedValues test.
    EXPECT_EQ(object->fileForKey("profilePicture"), object->fileForKey("profilePicture"));
    EXPECT_EQ(object->objectReferenceForKey("sender")->objectId(), "user1");
    EXPECT_FALSE(object->objectForKey("nothing"));
    EXPECT_FALSE(object->isDirty());

    object->setObjectForKey("Grace", "firstName");
    EXPECT_EQ(object->dirtyKeys(), (std::set<std::string>{"firstName"}));
    EXPECT_EQ(object->stringForKey("firstName"), "Grace");
    // Ten keys: the thirteen stored members minus nothing, blob and plain map. Setting firstName
    // adds none.
    EXPECT_EQ(object->allKeys().size(), 10u);
}
