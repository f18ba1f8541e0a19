#include "foundation/JsonReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using foundation::JsonReader;
using nlohmann::json;

namespace {

// A number inside so many arrays: it lies that deep.
std::string numberInsideArrays(std::size_t arrays) {
    return std::string(arrays, '[') + "1" + std::string(arrays, ']');
}

std::vector<std::uint8_t> packedNumberInsideArrays(std::size_t arrays) {
    std::vector<std::uint8_t> bytes(arrays, 0x91); // a list of one item
    bytes.push_back(0x01);
    return bytes;
}

} // namespace

// A value may lie 64 deep; one deeper is refused, and a document a million deep is refused as soon as
// its 65th level opens, in JSON text and in MessagePack alike.
TEST(JsonReader, ValuesNestedPastTheBoundAreRefusedWithoutBeingFollowed) {
    struct Case {
        std::size_t arrays;
        JsonReader::Problem problem;
    };
    const Case cases[] = {{0, JsonReader::Problem::None},
                          {64, JsonReader::Problem::None},
                          {65, JsonReader::Problem::TooDeep},
                          {1'000'000, JsonReader::Problem::TooDeep}};
    for (auto& [arrays, problem] : cases) {
        SCOPED_TRACE(arrays);
        auto text = JsonReader::parse(numberInsideArrays(arrays));
        auto packed = JsonReader::parseMessagePack(packedNumberInsideArrays(arrays));
        EXPECT_EQ(text.problem, problem);
        EXPECT_EQ(packed.problem, problem);
        EXPECT_EQ(text.value.is_discarded(), problem != JsonReader::Problem::None);
        EXPECT_EQ(packed.value.is_discarded(), problem != JsonReader::Problem::None);
        if (problem == JsonReader::Problem::None) {
            EXPECT_EQ(packed.value, text.value);
        }
    }
    EXPECT_EQ(JsonReader::parse(numberInsideArrays(65)).whyNot(), "nests values deeper than 64");
    // Another bound: the members of the top object lie 1 deep, their items 2 deep.
    EXPECT_EQ(JsonReader::parse(R"({"a": 1, "b": []})", 1).value, json::parse(R"({"a": 1, "b": []})"));
    EXPECT_EQ(JsonReader::parse(R"({"a": [1]})", 1).problem, JsonReader::Problem::TooDeep);
    EXPECT_EQ(JsonReader::parse(R"({"a": [1]})", 1).whyNot(), "nests values deeper than 1");
}

TEST(JsonReader, MalformedInputIsToldApartFromDeepInput) {
    for (std::string text : {"", "[1,", "{\"a\" 1}", "[1] 2", "[[[[" /* open, but not too deep */}) {
        SCOPED_TRACE(text);
        auto read = JsonReader::parse(text);
        EXPECT_EQ(read.problem, JsonReader::Problem::Malformed);
        EXPECT_TRUE(read.value.is_discarded());
        EXPECT_EQ(read.whyNot(), "is not valid JSON");
    }
    std::vector<std::uint8_t> trailing = {0x91, 0x01, 0x02};
    EXPECT_EQ(JsonReader::parseMessagePack(trailing).problem, JsonReader::Problem::Malformed);
    EXPECT_EQ(JsonReader::parseMessagePack({0xc1}).problem, JsonReader::Problem::Malformed);
}
