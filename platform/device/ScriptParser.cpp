/*
 * Turns script text into checked commands. parse reads a stream line by line; parseLine looks the
 * first word up in the signature table and reads each argument in the table's order.
 * ArgumentReader cuts the line into words, quoted texts or the whole rest. Any problem throws a
 * ScriptSyntaxError with the line number, so parse returns every command or throws. Arguments are
 * only checked here and are kept as the strings written, and commandNames lists the table's names
 * in table order.
 */
#include "device/ScriptParser.h"

#include "device/DecimalNumber.h"
#include "device/ScriptSyntaxError.h"
#include "foundation/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace device {

namespace {

// The two Optional kinds may be left out, but only at the end of a line.
enum class Argument {
    Text,
    OptionalText,
    Index,
    OptionalIndex,
    Seconds,
    Latitude,
    Longitude,
    Direction,
    Key,
    Json
};

struct Signature {
    std::string name;
    std::vector<Argument> arguments;
};

// Every command the driver language knows, with the arguments it takes.
const std::vector<Signature>& signatures() {
    using A = Argument;
    // Lookup takes the first entry whose name matches, and this order is also the order of
    // commandNames.
    static const std::vector<Signature> table = {
        {"launch", {}},
        {"quit", {}},
        {"tap", {A::Text}},
        {"tap-row", {A::Index, A::OptionalIndex}},
        {"tab", {A::Text}},
        {"type", {A::Text}},
        {"clear", {}},
        {"return", {}},
        {"swipe", {A::Direction, A::OptionalText}},
        {"swipe-delete", {A::Index, A::OptionalIndex}},
        {"back", {}},
        {"alert-tap", {A::Text}},
        {"wait", {A::Seconds}},
        {"location", {A::Latitude, A::Longitude}},
        {"shake", {}},
        {"photo", {A::Text}},
        {"pick-photo", {A::Text}},
        {"defaults", {A::Key, A::Json}},
        {"screen", {}},
        {"shot", {A::Text}},
        {"expect", {A::Text}},
        {"expect-not", {A::Text}},
        {"expect-alert", {A::Text}},
        {"expect-log", {A::Text}},
    };
    return table;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Reads the arguments of one line from left to right.
class ArgumentReader {
public:
    // Keeps a view into the line passed to parseLine, so that text must outlive the reader.
    // Trimming both ends up front means atEnd holds as soon as only spaces remain.
    ArgumentReader(std::string_view rest, std::size_t line) : m_rest(trim(rest)), m_line(line) {}

    bool atEnd() const { return m_rest.empty(); }
    bool startsQuoted() const { return !m_rest.empty() && m_rest.front() == '"'; }

    // Takes everything left, as written, and leaves the reader at its end.
    std::string rest() {
        std::string result(m_rest);
        m_rest = {};
        return result;
    }

    std::string word() {
        auto end = std::find_if(m_rest.begin(), m_rest.end(), isSpace);
        std::string result(m_rest.begin(), end);
        // The rest was trimmed at its front, so the word starts at index 0 and its length is
        // exactly what must be cut off.
        m_rest = trim(m_rest.substr(result.size()));
        return result;
    }

    // The rest of the line, or one quoted string that must end it.
    std::string text() {
        // An unquoted text is the whole rest of the line, spaces and quote marks included: for tap
        // Save all, the text is Save all.
        if (m_rest.empty() || m_rest.front() != '"') {
            std::string result(m_rest);
            m_rest = {};
            return result;
        }
        std::string result;
        std::size_t i = 1;
        // Reads up to the first unescaped quote, resolving escapes: "a\"b" gives a"b and "x\\"
        // gives x\.
        for (; i < m_rest.size() && m_rest[i] != '"'; ++i) {
            if (m_rest[i] != '\\') {
                result += m_rest[i];
                continue;
            }
            // A backslash as the last character leaves i at the end, so it is reported as a
            // missing closing quote.
            if (++i == m_rest.size())
                break;
            switch (m_rest[i]) {
            case 'n':
                result += '\n';
                break;
            case '"':
                result += '"';
                break;
            case '\\':
                result += '\\';
                break;
            default:
                fail(std::string("unknown escape \\") + m_rest[i] + " in a quoted text");
            }
        }
        if (i >= m_rest.size())
            fail("the quoted text has no closing quote");
        // Only spaces may follow the closing quote, since a quoted text must end the line.
        if (!trim(m_rest.substr(i + 1)).empty())
            fail("nothing may follow a quoted text");
        m_rest = {};
        return result;
    }

    [[noreturn]] void fail(const std::string& message) const { throw ScriptSyntaxError(m_line, message); }

private:
    std::string_view m_rest;
    std::size_t m_line;
};

bool isIndex(const std::string& text) {
    // Accepts digits only, one to nine of them, so the value fits in a 32-bit int (at most
    // 999999999).
    return !text.empty() && text.size() < 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string describe(Argument argument) {
    switch (argument) {
    case Argument::Text:
    case Argument::OptionalText:
        return "a text";
    case Argument::Index:
    case Argument::OptionalIndex:
        return "a row or section number (0, 1, 2 ...)";
    case Argument::Seconds:
        return "a number of seconds, 0 or more";
    case Argument::Latitude:
        return "a latitude between -90 and 90";
    case Argument::Longitude:
        return "a longitude between -180 and 180";
    case Argument::Direction:
        return "left, right, up or down";
    case Argument::Key:
        return "a defaults key";
    case Argument::Json:
        return "a JSON value";
    }
    // Reached only for a value outside the listed enumerators.
    return "an argument";
}

bool isOptional(Argument argument) {
    return argument == Argument::OptionalText || argument == Argument::OptionalIndex;
}

// Reads one argument and checks its form; the value is kept as written (numbers are read again
// where they are used).
std::string readArgument(ArgumentReader& reader, Argument argument, const std::string& command) {
    // Throws with the command, what it needs and the offending word, if any. For example, wait -1
    // gives: wait needs a number of seconds, 0 or more, not "-1".
    auto expected = [&](const std::string& seen) {
        reader.fail(command + " needs " + describe(argument) +
                    (seen.empty() ? "" : ", not \"" + seen + "\""));
    };
    if (argument == Argument::Json) {
        // A JSON value takes the whole rest of the line, spaces included.
        auto text = reader.rest();
        // The value goes into the defaults file's object, one level down, and must read back from it.
        auto read = foundation::JsonReader::parse(text, foundation::JsonReader::MaximumDepth - 1);
        if (read.problem == foundation::JsonReader::Problem::TooDeep)
            reader.fail(command + " needs a JSON value nested at most " +
                        std::to_string(foundation::JsonReader::MaximumDepth - 1) + " deep");
        if (!read.ok())
            expected(text);
        return text;
    }
    if (argument == Argument::Text || argument == Argument::OptionalText) {
        // An empty text must be written as "" (typing nothing is allowed, tapping nothing is not).
        bool quoted = reader.startsQuoted();
        auto text = reader.text();
        // An empty text is accepted only when written as "": type "" types nothing, while tap
        // alone fails.
        if (text.empty() && !quoted)
            expected(text);
        return text;
    }
    // Every other kind is one word; if none is left, the plain "needs" message is thrown.
    auto word = reader.word();
    if (word.empty())
        expected(word);
    switch (argument) {
    case Argument::Index:
    case Argument::OptionalIndex:
        if (!isIndex(word))
            expected(word);
        break;
    case Argument::Seconds:
        if (auto value = DecimalNumber::parse(word); !value || *value < 0)
            expected(word);
        break;
    case Argument::Latitude:
        if (auto value = DecimalNumber::parse(word); !value || std::abs(*value) > 90)
            expected(word);
        break;
    case Argument::Longitude:
        if (auto value = DecimalNumber::parse(word); !value || std::abs(*value) > 180)
            expected(word);
        break;
    case Argument::Direction:
        if (word != "left" && word != "right" && word != "up" && word != "down")
            expected(word);
        break;
    // A defaults key is accepted as any non-empty word.
    default:
        break;
    }
    return word;
}

} // namespace

std::optional<ScriptCommand> ScriptParser::parseLine(const std::string& text, std::size_t line) {
    auto content = trim(text);
    // Blank lines and lines starting with # give no command rather than an error.
    if (content.empty() || content.front() == '#')
        return std::nullopt;
    auto nameEnd = std::find_if(content.begin(), content.end(), isSpace);
    std::string name(content.begin(), nameEnd);
    auto signature = std::find_if(signatures().begin(), signatures().end(),
                                  [&](const Signature& candidate) { return candidate.name == name; });
    if (signature == signatures().end())
        throw ScriptSyntaxError(line, "unknown command \"" + name + "\"");

    ScriptCommand command{line, name, {}};
    ArgumentReader reader(content.substr(name.size()), line);
    for (auto argument : signature->arguments) {
        // An optional argument may be left out only where the line ends: tap-row 2 gives one
        // argument, tap-row 2 1 gives two.
        if (reader.atEnd() && isOptional(argument))
            break;
        command.arguments.push_back(readArgument(reader, argument, name));
    }
    if (!reader.atEnd())
        reader.fail(name + " takes no more arguments, not \"" + reader.text() + "\"");
    // Checked after all arguments are read, because this rule depends on the command as well as
    // the argument's form.
    if (name == "shot" && !command.argument(0).ends_with(".png"))
        reader.fail("shot needs a file name ending in .png");
    return command;
}

std::vector<ScriptCommand> ScriptParser::parse(std::istream& input) {
    std::vector<ScriptCommand> commands;
    std::string text;
    // Lines count from 1, and every line (blank, comment or command) advances the count, so errors
    // carry the file's own line numbers.
    for (std::size_t line = 1; std::getline(input, text); ++line) {
        if (auto command = parseLine(text, line))
            commands.push_back(std::move(*command));
    }
    return commands;
}

const std::vector<std::string>& ScriptParser::commandNames() {
    // Built once, on first call, from the signature table.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> result;
        for (const auto& signature : signatures())
            result.push_back(signature.name);
        return result;
    }();
    return names;
}

} // namespace device
