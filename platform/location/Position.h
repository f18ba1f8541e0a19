#pragma once

namespace location {

// A point on the Earth: latitude and longitude in degrees (WGS84).
struct Position {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const Position&) const = default;
};

// The length in metres of the shortest path between two positions on the WGS84 ellipsoid.
double distanceMeters(const Position& a, const Position& b);

} // namespace location
