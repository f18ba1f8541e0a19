#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace foundation {

// One argument of a printf-style template. Texts, integers and floating-point numbers.
class FormatArgument {
public:
    FormatArgument(std::string text) : m_value(std::move(text)) {}
    FormatArgument(std::string_view text) : m_value(std::string(text)) {}
    FormatArgument(const char* text) : m_value(std::string(text ? text : "(null)")) {}
    template <typename T>
    requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)FormatArgument(T number)
        : m_value(static_cast<long long>(number)) {}
    FormatArgument(bool value) : m_value(static_cast<long long>(value)) {}
    FormatArgument(double number) : m_value(number) {}
    FormatArgument(float number) : m_value(static_cast<double>(number)) {}

    std::string asText() const;
    long long asInteger() const;
    double asDouble() const;

private:
    std::variant<std::string, long long, double> m_value;
};

// Fills a printf-style template: %@ and %s take any argument as text; %d %i %u %ld %lu %lld %llu %zu
// integers; %f %.Nf %g numbers; %% is a percent sign. A missing argument gives the empty text.
// The template is always the program's own text; a user's text is only ever an argument.
std::string formatString(std::string_view format, const std::vector<FormatArgument>& arguments);

template <typename... Arguments>
std::string format(std::string_view templateText, const Arguments&... arguments) {
    return formatString(templateText, std::vector<FormatArgument>{FormatArgument(arguments)...});
}

} // namespace foundation
