/*
 * Expands printf-style conversions against a list of typed arguments instead of C varargs. Each
 * argument holds text, an integer or a double, and converts itself on request. formatString reads
 * the format once and takes the next argument for each conversion, in order. A conversion with no
 * argument left writes nothing, extra arguments are ignored, and an unknown conversion is copied
 * as written.
 */
#include "foundation/Format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace foundation {

std::string FormatArgument::asText() const {
    if (auto text = std::get_if<std::string>(&m_value))
        return *text;
    if (auto integer = std::get_if<long long>(&m_value))
        return std::to_string(*integer);
    char buffer[64];
    // %g gives at most six significant digits, e.g. 3.14159265 prints as 3.14159.
    std::snprintf(buffer, sizeof buffer, "%g", std::get<double>(m_value));
    return buffer;
}

long long FormatArgument::asInteger() const {
    if (auto integer = std::get_if<long long>(&m_value))
        return *integer;
    if (auto number = std::get_if<double>(&m_value)) {
        // Converting a double that does not fit is undefined behaviour: clamp it first.
        if (std::isnan(*number))
            return 0;
        // 9223372036854775807.0 rounds to 2^63, one past the largest long long, so any double at
        // or above it is clamped to the maximum.
        if (*number >= 9223372036854775807.0)
            return 9223372036854775807LL;
        if (*number <= -9223372036854775808.0)
            return -9223372036854775807LL - 1;
        return static_cast<long long>(*number);
    }
    // Text converts to 0; it is not parsed as a number.
    return 0;
}

double FormatArgument::asDouble() const {
    if (auto number = std::get_if<double>(&m_value))
        return *number;
    if (auto integer = std::get_if<long long>(&m_value))
        return static_cast<double>(*integer);
    return 0;
}

std::string formatString(std::string_view format, const std::vector<FormatArgument>& arguments) {
    std::string out;
    std::size_t next = 0;
    auto argument = [&]() -> const FormatArgument* {
        return next < arguments.size() ? &arguments[next++] : nullptr;
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // A lone % at the very end is copied as plain text.
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        std::size_t j = i + 1;
        // %% writes one percent sign and uses no argument.
        if (format[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        // Precision, then length modifiers, then the conversion.
        int precision = -1;
        // Precision is capped at 100, so %.250f is treated as %.100f.
        if (format[j] == '.') {
            precision = 0;
            ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
                precision = std::min(precision * 10 + (format[j++] - '0'), 100); // cannot overflow
        }
        // Length modifiers such as l, ll or z are skipped; the argument's own type decides how it
        // is printed.
        while (j < format.size() &&
               (format[j] == 'l' || format[j] == 'z' || format[j] == 'h' || format[j] == 'q'))
            ++j;
        // A conversion cut off by the end of the format, e.g. "%.2", is copied as written.
        if (j >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        char conversion = format[j];
        const FormatArgument* arg = nullptr;
        switch (conversion) {
        case '@':
        case 's':
            if ((arg = argument()))
                out += arg->asText();
            break;
        case 'd':
        case 'i':
            if ((arg = argument()))
                out += std::to_string(arg->asInteger());
            break;
        case 'u':
            if ((arg = argument()))
                out += std::to_string(static_cast<unsigned long long>(arg->asInteger()));
            break;
        case 'f':
        case 'g': {
            if ((arg = argument())) {
                std::string spec = "%";
                if (precision >= 0)
                    spec += "." + std::to_string(precision);
                spec += conversion;
                // "%f" of a large number runs to hundreds of digits: size the text rather than cut it.
                double value = arg->asDouble();
                // The first call only measures. needed + 1 leaves room for snprintf's terminating
                // null, which the resize then drops.
                int needed = std::snprintf(nullptr, 0, spec.c_str(), value);
                if (needed > 0) {
                    std::string text(static_cast<std::size_t>(needed) + 1, '\0');
                    std::snprintf(text.data(), text.size(), spec.c_str(), value);
                    text.resize(static_cast<std::size_t>(needed));
                    out += text;
                }
            }
            break;
        }
        default:
            // Not a conversion we know: keep the text as written.
            out.append(format.substr(i, j - i + 1));
            break;
        }
        // Moves to the conversion character; the loop's ++i then resumes just after it.
        i = j;
    }
    return out;
}

} // namespace foundation
