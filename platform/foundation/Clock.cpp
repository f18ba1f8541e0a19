/*
 * SystemClock reads the monotonic steady clock and subtracts its construction time, so each clock
 * starts near zero.
 */
#include "foundation/Clock.h"

#include <chrono>

namespace foundation {

static double steadySeconds() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

SystemClock::SystemClock() : m_start(steadySeconds()) {}

double SystemClock::now() const {
    return steadySeconds() - m_start;
}

} // namespace foundation
