#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace backend::store {

// How much one record may hold, so that no one user's data can make every other user's saves and
// finds slow: each text at most 64 KiB, the record's values together at most 1 MiB (files are stored
// apart and bounded on their own; a record holds only a reference to each), what the search index keeps
// for them at most 2 MiB, and values nested at most as deep as their readers follow them. Hosted object
// stores bound their records alike.
class RecordLimits {
public:
    static constexpr std::size_t MaximumTextBytes = 65'536;
    static constexpr std::size_t MaximumRecordBytes = 1'048'576;
    // The search index keeps a row per scalar value and per item of a list, each with its class name, key
    // and term and SQLite's own cost of a row and its index entries (about IndexEntryBytes). Bounding the
    // values alone would let a list of many tiny items, or a long key over a list, cost the store
    // thousands of times the record's size.
    static constexpr std::size_t IndexEntryBytes = 100;
    static constexpr std::size_t MaximumIndexBytes = 2 * MaximumRecordBytes;
    // A record's members lie at depth 1, the items of a list one deeper than the list.
    static constexpr std::size_t MaximumDepth = 64;

    // The changed keys of one save, checked before anything heavier reads them (and before the store is
    // locked): walks them once, without recursion, and throws StoreFailure at the first key or value that
    // nests too deep or holds too long a text, or when the changes alone hold more than a record may.
    static void checkChanges(const nlohmann::json& changes);
    // What the search index will keep for these values of a record of the class: for the changes of a
    // save before the store is locked (the record after the save needs no less), for the whole record
    // before it is written.
    static void checkIndex(const std::string& className, const nlohmann::json& values);
    // A record's packed values, as they are about to be written.
    static void checkRecord(const std::vector<std::uint8_t>& packed);
    // One text the store keeps beside the values (an e-mail address).
    static void checkText(const std::string& text, const std::string& what);
};

} // namespace backend::store
