/*
 * Reads a document in two passes over the same input. A SAX pass through NestingCheck keeps
 * nothing and fails at the first value nested past the bound or at any syntax error. Only input
 * that passes it is then built into a value by nlohmann's own parser, which reports an error as a
 * discarded value instead of throwing. The Document carries the value, the kind of failure and the
 * bound, and whyNot() turns these into text.
 */
#include "foundation/JsonReader.h"

#include <string>
#include <utility>

namespace foundation {

using nlohmann::json;

namespace {

// Follows the events of a read without keeping anything, and stops it at the first value that lies
// deeper than the bound, before the reader descends into it.
class NestingCheck final : public nlohmann::json_sax<json> {
public:
    explicit NestingCheck(std::size_t maximumDepth) : m_maximumDepth(maximumDepth) {}

    bool tooDeep() const { return m_tooDeep; }

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(); }
    // Keys are not values, so they are neither counted nor checked.
    bool key(string_t&) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // Called for every value, containers included, before the depth rises for them, so a value at
    // depth d is checked while m_depth is d. With a bound of 1, "[[]]" passes, but in "[[1]]" the
    // 1 lies at depth 2 and is refused. Once m_tooDeep is set, every later event fails too.
    bool value() {
        if (m_depth > m_maximumDepth)
            m_tooDeep = true;
        return !m_tooDeep;
    }
    bool open() {
        if (!value())
            return false;
        ++m_depth;
        return true;
    }
    bool close() {
        --m_depth;
        return true;
    }

    std::size_t m_maximumDepth;
    std::size_t m_depth = 0;
    bool m_tooDeep = false;
};

template <typename Input, typename Read>
JsonReader::Document read(const Input& input, json::input_format_t format, std::size_t maximumDepth,
                          Read&& readValue) {
    JsonReader::Document document;
    document.maximumDepth = maximumDepth;
    document.value = json(json::value_t::discarded);
    NestingCheck check(maximumDepth);
    // The strict flag makes any input after the one value an error. The check runs first so that
    // the building parser never meets input deeper than the bound.
    if (!json::sax_parse(input, &check, format, true)) {
        document.problem = check.tooDeep() ? JsonReader::Problem::TooDeep : JsonReader::Problem::Malformed;
        return document;
    }
    document.value = readValue();
    if (document.value.is_discarded())
        document.problem = JsonReader::Problem::Malformed;
    return document;
}

} // namespace

std::string JsonReader::Document::whyNot() const {
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::Malformed:
        return "is not valid JSON";
    case Problem::TooDeep:
        return "nests values deeper than " + std::to_string(maximumDepth);
    }
    // Reached only for a value outside the enumerators.
    return {};
}

JsonReader::Document JsonReader::parse(std::string_view text, std::size_t maximumDepth) {
    return read(text, json::input_format_t::json, maximumDepth,
                [&] { return json::parse(text, nullptr, false); });
}

JsonReader::Document JsonReader::parseMessagePack(const std::vector<std::uint8_t>& bytes,
                                                  std::size_t maximumDepth) {
    return read(bytes, json::input_format_t::msgpack, maximumDepth,
                [&] { return json::from_msgpack(bytes, true, false); });
}

} // namespace foundation
