#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Reads JSON text and MessagePack bytes from outside the program into values, refusing nesting past a
// bound. Whatever holds a value afterwards (nlohmann's MessagePack reader and writers, comparisons,
// copies) walks it one call per level, so a file nested thousands deep would exhaust the stack: the
// depth is checked first, by an event reader that stops at the bound instead of descending further.
class JsonReader {
public:
    // As deep as the store keeps values: a value lies inside at most this many arrays and objects.
    static constexpr std::size_t MaximumDepth = 64;

    enum class Problem { None, Malformed, TooDeep };
    struct Document {
        // A discarded value unless the read succeeded.
        nlohmann::json value;
        Problem problem = Problem::None;
        std::size_t maximumDepth = MaximumDepth;

        bool ok() const { return problem == Problem::None; }
        // Why the read failed, to follow a file's name: "is not valid JSON" or "nests values deeper than 64".
        std::string whyNot() const;
    };

    // A value lies at depth 0 at the top of the document, one deeper inside each array or object.
    static Document parse(std::string_view text, std::size_t maximumDepth = MaximumDepth);
    // Strict: the bytes must be exactly one value.
    static Document parseMessagePack(const std::vector<std::uint8_t>& bytes,
                                     std::size_t maximumDepth = MaximumDepth);
};

} // namespace foundation
