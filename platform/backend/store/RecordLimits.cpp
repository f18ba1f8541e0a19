/*
 * Checks a record's values against the store's size limits before they are written, refusing with
 * a StoreFailure that carries invalidValue. checkChanges walks each changed value with an explicit
 * stack, counting the least MessagePack size as it goes and refusing nesting that is too deep or
 * texts that are too long. checkIndex adds up the cost of the index rows a record needs, and
 * checkRecord and checkText each bound a single size.
 */
#include "backend/store/RecordLimits.h"

#include "backend/store/StoreFailure.h"
#include "backend/store/StoredValue.h"
#include "foundation/JsonReader.h"

#include <utility>

namespace backend::store {

using nlohmann::json;

// If the two limits ever differ, the build fails.
static_assert(RecordLimits::MaximumDepth == foundation::JsonReader::MaximumDepth,
              "the store keeps values exactly as deep as readers follow them");

namespace {

[[noreturn]] void refuse(const std::string& why) {
    throw StoreFailure(Error::invalidValue(why));
}

[[noreturn]] void refuseRecordSize() {
    refuse("The values of one record together hold more than 1,048,576 bytes.");
}

// Adds bytes to the least that MessagePack writes for the record: a head byte per item, and every text.
void count(std::size_t& total, std::size_t bytes) {
    total += bytes;
    if (total > RecordLimits::MaximumRecordBytes)
        refuseRecordSize();
}

} // namespace

void RecordLimits::checkChanges(const json& changes) {
    // Every item is counted as it is met, so a list too long for any record is refused before it is
    // walked to its end.
    std::size_t total = 0;
    // Each entry pairs an item with its depth, so nesting is followed without recursion.
    std::vector<std::pair<const json*, std::size_t>> pending;
    for (auto& [key, value] : changes.items()) {
        if (key.size() > MaximumTextBytes)
            refuse("A key is longer than 65,536 bytes.");
        // A key costs one head byte plus its text.
        count(total, 1 + key.size());
        auto refuseValue = [&key = key](const char* problem) {
            refuse("The value of \"" + key + "\" " + problem + ".");
        };
        // One head byte for the value itself.
        count(total, 1);
        // A top-level value sits at depth 1. For example, in {"a": [[1]]} the outer list is at 1,
        // the inner list at 2 and the number at 3.
        pending.assign(1, {&value, 1});
        while (!pending.empty()) {
            auto [item, depth] = pending.back();
            pending.pop_back();
            // Depth is checked when an item is taken off the stack, so the first item at depth 65
            // is refused.
            if (depth > MaximumDepth)
                refuseValue("is nested deeper than 64 levels");
            if (item->is_string()) {
                auto& text = item->get_ref<const std::string&>();
                if (text.size() > MaximumTextBytes)
                    refuseValue("holds a text longer than 65,536 bytes");
                count(total, text.size());
            } else if (item->is_object()) {
                for (auto& [name, member] : item->items()) {
                    if (name.size() > MaximumTextBytes)
                        refuseValue("holds a text longer than 65,536 bytes");
                    // A member name's head byte and text, and one head byte for the member's
                    // value; scalar members add nothing more.
                    count(total, 1 + name.size() + 1);
                    pending.emplace_back(&member, depth + 1);
                }
            } else if (item->is_array()) {
                for (auto& member : *item) {
                    count(total, 1);
                    pending.emplace_back(&member, depth + 1);
                }
            }
        }
    }
}

void RecordLimits::checkIndex(const std::string& className, const json& values) {
    // As RecordTable indexes a record: each scalar value, and each item of a list, one row.
    std::size_t total = 0;
    auto add = [&](const std::string& key, const json& scalar) {
        auto term = StoredValue::term(scalar);
        if (!term)
            return;
        // Each index row costs the class name, the key, the term and a fixed IndexEntryBytes.
        total += className.size() + key.size() + term->size() + IndexEntryBytes;
        if (total > MaximumIndexBytes)
            refuse("The values of one record need more than 2,097,152 bytes of search index: a list holds "
                   "too many items, or its key is too long.");
    };
    for (auto& [key, value] : values.items()) {
        // A list adds one row per item; values and items with no term, such as maps or nested
        // lists, add nothing.
        if (!value.is_array()) {
            add(key, value);
            continue;
        }
        for (auto& item : value)
            add(key, item);
    }
}

void RecordLimits::checkRecord(const std::vector<std::uint8_t>& packed) {
    // Only the packed length is compared here.
    if (packed.size() > MaximumRecordBytes)
        refuseRecordSize();
}

void RecordLimits::checkText(const std::string& text, const std::string& what) {
    if (text.size() > MaximumTextBytes)
        refuse(what + " is longer than 65,536 bytes.");
}

} // namespace backend::store
