/*
 * Makes random identifiers and tokens with libsodium. Each function initialises the library first,
 * so either one may be called first.
 */
#include "backend/RandomIdentifier.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace backend {

static void ensureSodium() {
    // Idempotent and thread-safe; fails only when the system has no source of randomness.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string RandomIdentifier::alphanumeric(std::size_t length) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    ensureSodium();
    std::string result(length, ' ');
    // sizeof counts the terminating null, so the minus one limits each draw to the 62 letters and
    // digits; randombytes_uniform gives an unbiased index from 0 to 61.
    for (auto& character : result)
        character = alphabet[randombytes_uniform(sizeof(alphabet) - 1)];
    return result;
}

std::string RandomIdentifier::hex(std::size_t bytes) {
    ensureSodium();
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    // sodium_bin2hex also writes a terminating null, so the buffer gets one extra byte that resize
    // then drops: 16 bytes give room for 33 characters and a 32-character result.
    std::string result(bytes * 2 + 1, '\0');
    sodium_bin2hex(result.data(), result.size(), buffer.data(), buffer.size());
    result.resize(bytes * 2);
    return result;
}

} // namespace backend
