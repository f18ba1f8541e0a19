#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace backend::store {

// A BLAKE2b-256 digest (libsodium's generic hash) of a high-entropy secret: session tokens and client
// keys are stored only this way, so the store file never holds a usable secret.
class Digest {
public:
    static std::vector<std::uint8_t> of(const std::string& secret);
};

} // namespace backend::store
