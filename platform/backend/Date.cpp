/*
 * Gives the current moment as fractional seconds since 1970, read from the system clock.
 */
#include "backend/Date.h"

#include <chrono>

namespace backend {

Date Date::now() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Converting to a double duration keeps sub-second precision, so two calls in one second still
    // compare apart.
    return Date(std::chrono::duration<double>(sinceEpoch).count());
}

} // namespace backend
