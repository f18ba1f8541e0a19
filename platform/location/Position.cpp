/*
 * Computes the geodesic distance between two positions by solving GeographicLib's inverse problem
 * on the WGS84 ellipsoid.
 */
#include "location/Position.h"

#include <GeographicLib/Geodesic.hpp>

namespace location {

double distanceMeters(const Position& a, const Position& b) {
    double meters = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.latitude, a.longitude, b.latitude, b.longitude, meters);
    return meters;
}

} // namespace location
