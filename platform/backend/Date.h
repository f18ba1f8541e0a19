#pragma once

#include <compare>

namespace backend {

// A moment as the store records it: seconds since 1 January 1970, UTC.
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : m_seconds(secondsSince1970) {}

    static Date now();

    constexpr double timeIntervalSince1970() const { return m_seconds; }
    constexpr auto operator<=>(const Date&) const = default;

private:
    double m_seconds = 0;
};

} // namespace backend
