/*
 * Hashes a secret with libsodium's unkeyed generic hash into crypto_generichash_BYTES bytes.
 */
#include "backend/store/Digest.h"

#include <sodium.h>

namespace backend::store {

std::vector<std::uint8_t> Digest::of(const std::string& secret) {
    std::vector<std::uint8_t> digest(crypto_generichash_BYTES);
    // With no key, equal secrets always give equal digests, so a stored digest is found by hashing
    // again.
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(secret.data()),
                       secret.size(), nullptr, 0);
    return digest;
}

} // namespace backend::store
