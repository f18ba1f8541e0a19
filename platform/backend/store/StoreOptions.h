#pragma once

#include <functional>

namespace backend::store {

// How hard the store works at what it keeps.
struct StoreOptions {
    // Cost of the Argon2id password hash: libsodium's interactive profile (64 MiB) in the program; tests
    // use Minimum to stay fast. A hash made at another cost still verifies and is redone at the next
    // log-in.
    enum class PasswordCost { Minimum, Interactive, Moderate };
    PasswordCost passwordCost = PasswordCost::Interactive;
    // Milliseconds a request waits for another process's write before it gives up.
    int busyTimeoutMilliseconds = 10'000;
    // Full sync on every commit. Off only to fill benchmark stores quickly.
    bool durableWrites = true;
    // Seconds since 1970 for the store's dates, session ages and log-in delays; the system clock when
    // empty. Tests move it to reach a delay's or a session's end.
    std::function<double()> clock = nullptr;
};

} // namespace backend::store
