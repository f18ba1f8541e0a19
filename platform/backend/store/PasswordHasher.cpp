/*
 * Turns the configured cost into libsodium's Argon2id operation and memory limits, then makes,
 * verifies and re-checks encoded hash strings. hash and needsRehash use limitsFor; verify takes
 * its parameters from the stored string itself. Each entry point calls sodium_init first.
 */
#include "backend/store/PasswordHasher.h"

#include "backend/store/StoreFailure.h"

#include <sodium.h>

namespace backend::store {

namespace {

struct Limits {
    unsigned long long operations;
    std::size_t memory;
};

// Interactive, and any value the switch does not name, get the interactive limits.
Limits limitsFor(StoreOptions::PasswordCost cost) {
    switch (cost) {
    case StoreOptions::PasswordCost::Minimum:
        return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    case StoreOptions::PasswordCost::Moderate:
        return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
    case StoreOptions::PasswordCost::Interactive:
        break;
    }
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

} // namespace

std::string PasswordHasher::hash(const std::string& password) const {
    auto limits = limitsFor(m_cost);
    // The buffer holds the NUL-terminated encoded hash; returning it copies up to the NUL.
    char buffer[crypto_pwhash_STRBYTES];
    // A failure to start the library or to hash is reported as storeUnreachable.
    if (sodium_init() < 0 ||
        crypto_pwhash_str_alg(buffer, password.data(), password.size(), limits.operations, limits.memory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw StoreFailure(Error::storeUnreachable());
    return buffer;
}

bool PasswordHasher::needsRehash(const std::string& hash) const {
    auto limits = limitsFor(m_cost);
    // Also true for a hash of another algorithm than Argon2id.
    return sodium_init() < 0 ||
           crypto_pwhash_str_needs_rehash(hash.c_str(), limits.operations, limits.memory) != 0;
}

bool PasswordHasher::verify(const std::string& hash, const std::string& password) const {
    // If the library cannot start, the password counts as wrong instead of throwing.
    if (sodium_init() < 0)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

} // namespace backend::store
