/*
 * Reads typed values out of one JSON object describing an interface element. It checks each
 * value's shape and turns a mismatch into an InterfaceError. That error's message names the file,
 * the element's class and its outlet or id, so decoders call these helpers rather than reading the
 * JSON directly. Colours accept a fixed set of names, hex strings or number arrays; fonts,
 * alignments and return-key types each have their own forms.
 */
#include "ui/Coder.h"

#include "ui/InterfaceError.h"
#include "ui/ReturnKey.h"
#include "ui/TextAlignmentNames.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace ui {

namespace {

// Built once; names are matched exactly and case-sensitively, before any hex parsing.
const std::map<std::string, graphics::Color>& namedColors() {
    static const std::map<std::string, graphics::Color> colors{
        {"clear", graphics::Color::clear()},         {"black", graphics::Color::black()},
        {"white", graphics::Color::whiteColor()},    {"accent", graphics::Color::accent()},
        {"lightGrey", graphics::Color::lightGrey()}, {"midGrey", graphics::Color::midGrey()},
        {"darkGray", graphics::Color::darkGray()},   {"lightGray", graphics::Color::lightGray()},
        {"gray", graphics::Color::gray()},
    };
    return colors;
}

// Returns -1 for any non-hex character, so the colour parser can reject the whole string; letters
// are matched case-insensitively.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

Coder::Coder(const nlohmann::json& values) : m_values(values) {}

std::string Coder::fileName() const {
    auto found = m_values.find(FileKey);
    // The file name is read from the values under FileKey; when it is absent or not text, messages
    // say "(no file)".
    return found != m_values.end() && found->is_string() ? found->get<std::string>()
                                                         : std::string("(no file)");
}

std::string Coder::className() const {
    auto found = m_values.find("class");
    return found != m_values.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string Coder::identifier() const {
    // An outlet name takes priority over an id.
    for (const char* key : {"outlet", "id"}) {
        auto found = m_values.find(key);
        if (found != m_values.end() && found->is_string())
            return found->get<std::string>();
    }
    return "";
}

bool Coder::contains(const std::string& key) const {
    // Non-object values contain no keys, so the lookups below never run on arrays or scalars.
    return m_values.is_object() && m_values.contains(key);
}

const nlohmann::json& Coder::at(const std::string& key) const {
    // Turns a missing key into an InterfaceError instead of the JSON library's out-of-range
    // exception.
    if (!contains(key))
        fail("missing '" + key + "'");
    return m_values.at(key);
}

const nlohmann::json& Coder::properties() const {
    // When the "properties" key is absent, a shared empty object is returned, so callers can
    // iterate without a check; a present non-object value fails.
    static const nlohmann::json empty = nlohmann::json::object();
    if (!contains("properties"))
        return empty;
    const auto& properties = m_values.at("properties");
    if (!properties.is_object())
        fail("'properties' must be an object");
    return properties;
}

void Coder::fail(const std::string& message) const {
    std::string object = className();
    auto name = identifier();
    if (!name.empty())
        object += " '" + name + "'";
    // Never returns. Example message: interface file main.json: Button 'ok': 'title' must be a
    // text; the class part is dropped when there is no class.
    throw InterfaceError("interface file " + fileName() + ": " + (object.empty() ? "" : object + ": ") +
                         message);
}

std::string Coder::string(const nlohmann::json& value, const std::string& what) const {
    if (!value.is_string())
        fail("'" + what + "' must be a text");
    return value.get<std::string>();
}

double Coder::number(const nlohmann::json& value, const std::string& what) const {
    if (!value.is_number())
        fail("'" + what + "' must be a number");
    return value.get<double>();
}

bool Coder::boolean(const nlohmann::json& value, const std::string& what) const {
    if (!value.is_boolean())
        fail("'" + what + "' must be true or false");
    return value.get<bool>();
}

graphics::Rect Coder::rect(const nlohmann::json& value, const std::string& what) const {
    // Exactly four numbers are required; anything else, including integers mixed with strings,
    // fails.
    if (!value.is_array() || value.size() != 4 ||
        !std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_number(); }))
        fail("'" + what + "' must be [x, y, width, height]");
    return {value[0].get<double>(), value[1].get<double>(), value[2].get<double>(), value[3].get<double>()};
}

graphics::Size Coder::size(const nlohmann::json& value, const std::string& what) const {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        fail("'" + what + "' must be [width, height]");
    return {value[0].get<double>(), value[1].get<double>()};
}

graphics::Point Coder::point(const nlohmann::json& value, const std::string& what) const {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        fail("'" + what + "' must be [x, y]");
    return {value[0].get<double>(), value[1].get<double>()};
}

// Order is top, left, bottom, right, which differs from the rect order.
graphics::EdgeInsets Coder::insets(const nlohmann::json& value, const std::string& what) const {
    if (!value.is_array() || value.size() != 4 ||
        !std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_number(); }))
        fail("'" + what + "' must be [top, left, bottom, right]");
    return {value[0].get<double>(), value[1].get<double>(), value[2].get<double>(), value[3].get<double>()};
}

graphics::Color Coder::color(const nlohmann::json& value, const std::string& what) const {
    if (value.is_string()) {
        auto text = value.get<std::string>();
        auto named = namedColors().find(text);
        if (named != namedColors().end())
            return named->second;
        // Hex takes 7 characters (#RRGGBB) or 9 (#RRGGBBAA); any other length skips to the final
        // failure.
        if (!text.empty() && text[0] == '#' && (text.size() == 7 || text.size() == 9)) {
            // Alpha defaults to 255, which is fully opaque when there are only three pairs.
            int components[4] = {0, 0, 0, 255};
            bool valid = true;
            // Three pairs for 7 characters, four for 9. Example: "#FF8000" gives 255, 128 and 0
            // with alpha 255/255 = 1.0.
            for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
                int high = hexDigit(text[1 + 2 * i]), low = hexDigit(text[2 + 2 * i]);
                valid = valid && high >= 0 && low >= 0;
                components[i] = high * 16 + low;
            }
            // One bad digit anywhere makes the string fall through to the failure below.
            if (valid)
                return graphics::Color::rgb255(components[0], components[1], components[2],
                                               components[3] / 255.0);
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4) &&
               std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_number(); })) {
        // In the array form, alpha is given directly as a fraction, defaulting to 1.0, while hex
        // alpha is scaled from 0 to 255.
        double alpha = value.size() == 4 ? value[3].get<double>() : 1.0;
        return graphics::Color::rgb255(value[0].get<int>(), value[1].get<int>(), value[2].get<int>(), alpha);
    }
    // Reached for unknown names, malformed hex and wrongly shaped arrays alike; fail throws, so no
    // value is returned.
    fail("'" + what + "' must be a colour: a name, \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, alpha)]");
}

graphics::Font Coder::font(const nlohmann::json& value, const std::string& what) const {
    // Both keys must be present with the right types; extra keys are ignored.
    if (!value.is_object() || !value.contains("name") || !value["name"].is_string() ||
        !value.contains("size") || !value["size"].is_number())
        fail("'" + what + "' must be {\"name\": text, \"size\": number}");
    return graphics::Font(value["name"].get<std::string>(), value["size"].get<double>());
}

graphics::TextAlignment Coder::textAlignment(const nlohmann::json& value, const std::string& what) const {
    // Non-text input fails in string() first; unknown text fails with the list of accepted names.
    auto alignment = TextAlignmentNames::alignmentNamed(string(value, what));
    if (!alignment)
        fail("'" + what + "' must be left, center, right, justified or natural");
    return *alignment;
}

ReturnKeyType Coder::returnKeyType(const nlohmann::json& value, const std::string& what) const {
    // The error lists the names ReturnKey accepts, as given by ReturnKey::names().
    auto type = ReturnKey::typeNamed(string(value, what));
    if (!type)
        fail("'" + what + "' must be one of " + ReturnKey::names());
    return *type;
}

} // namespace ui
