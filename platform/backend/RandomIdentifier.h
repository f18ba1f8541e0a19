#pragma once

#include <cstddef>
#include <string>

namespace backend {

// Random identifiers and tokens from the system's secure generator (libsodium).
class RandomIdentifier {
public:
    // Letters and digits, for object and file ids.
    static std::string alphanumeric(std::size_t length);
    // Lowercase hex of the given number of random bytes, for session tokens.
    static std::string hex(std::size_t bytes);
};

} // namespace backend
