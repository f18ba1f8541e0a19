#pragma once

#include "backend/store/StoreOptions.h"

#include <string>

namespace backend::store {

// Argon2id password hashes (libsodium's crypto_pwhash_str), each with its own salt and its cost written
// into it, so a hash made at any cost verifies anywhere.
class PasswordHasher {
public:
    explicit PasswordHasher(StoreOptions::PasswordCost cost) : m_cost(cost) {}

    // Throws StoreFailure when the system cannot give the memory the hash needs.
    std::string hash(const std::string& password) const;
    bool verify(const std::string& hash, const std::string& password) const;
    // Whether the hash was made at another cost (or by another algorithm) than this hasher's.
    bool needsRehash(const std::string& hash) const;

private:
    StoreOptions::PasswordCost m_cost;
};

} // namespace backend::store
