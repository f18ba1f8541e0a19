/*
 * Parses text as one whole finite double with std::from_chars; a parse error, trailing characters,
 * infinity or NaN give no number.
 */
#include "device/DecimalNumber.h"

#include <charconv>
#include <cmath>

namespace device {

std::optional<double> DecimalNumber::parse(std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace device
