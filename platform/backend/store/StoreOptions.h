#pragma once

namespace backend::store {

// How hard the store works at what it keeps.
struct StoreOptions {
    // Cost of the Argon2id password hash. Moderate in the program; tests use Minimum to stay fast.
    enum class PasswordCost { Minimum, Interactive, Moderate };
    PasswordCost passwordCost = PasswordCost::Moderate;
    // Milliseconds a request waits for another process's write before it gives up.
    int busyTimeoutMilliseconds = 10'000;
    // Full sync on every commit. Off only to fill benchmark stores quickly.
    bool durableWrites = true;
};

} // namespace backend::store
