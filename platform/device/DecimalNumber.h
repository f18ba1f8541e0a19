#pragma once

#include <optional>
#include <string_view>

namespace device {

// A finite decimal number written whole, as the command line and the scripts take it ("45.25", "-3",
// "1e2"); anything else, trailing text included, is no number.
class DecimalNumber {
public:
    static std::optional<double> parse(std::string_view text);
};

} // namespace device
