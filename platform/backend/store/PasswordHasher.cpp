#include "backend/store/PasswordHasher.h"

#include "backend/store/StoreFailure.h"

#include <sodium.h>

namespace backend::store {

std::string PasswordHasher::hash(const std::string& password) const {
    unsigned long long operations = crypto_pwhash_OPSLIMIT_MODERATE;
    std::size_t memory = crypto_pwhash_MEMLIMIT_MODERATE;
    if (m_cost == StoreOptions::PasswordCost::Interactive) {
        operations = crypto_pwhash_OPSLIMIT_INTERACTIVE;
        memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    } else if (m_cost == StoreOptions::PasswordCost::Minimum) {
        operations = crypto_pwhash_OPSLIMIT_MIN;
        memory = crypto_pwhash_MEMLIMIT_MIN;
    }
    char buffer[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 || crypto_pwhash_str_alg(buffer, password.data(), password.size(), operations,
                                                   memory, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw StoreFailure(Error::storeUnreachable());
    return buffer;
}

bool PasswordHasher::verify(const std::string& hash, const std::string& password) const {
    if (sodium_init() < 0)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

} // namespace backend::store
