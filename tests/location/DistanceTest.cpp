#include "location/Position.h"

#include <gtest/gtest.h>

using location::distanceMeters;
using location::Position;

namespace {

struct KnownDistance {
    const char* what;
    Position from;
    Position to;
    double meters;
    double tolerance;
};

// Values from geodesy references for the WGS84 ellipsoid, not from this code.
const KnownDistance knownDistances[] = {
    {"one degree of latitude at the equator", {0, 0}, {1, 0}, 110574.389, 0.01},
    {"one degree of longitude along the equator", {0, 0}, {0, 1}, 111319.491, 0.01},
    {"the equator to the pole (meridian quadrant)", {0, 0}, {90, 0}, 10001965.729, 0.01},
    {"New York JFK to London Heathrow", {40.6, -73.8}, {51.6, -0.5}, 5551759.400, 0.01},
    {"Wellington to Salamanca, nearly antipodal", {-41.32, 174.81}, {40.96, -5.50}, 19959679.267, 0.01},
    {"the same place", {47.6532, -122.3074}, {47.6532, -122.3074}, 0, 1e-9},
};

} // namespace

TEST(DistanceTest, MatchesKnownGeodesicDistances) {
    for (const auto& known : knownDistances) {
        SCOPED_TRACE(known.what);
        EXPECT_NEAR(distanceMeters(known.from, known.to), known.meters, known.tolerance);
        EXPECT_NEAR(distanceMeters(known.to, known.from), known.meters, known.tolerance);
    }
}

TEST(DistanceTest, CrossesTheAntimeridianTheShortWay) {
    // Two points a tenth of a degree apart across longitude 180, not most of the way round the Earth.
    double across = distanceMeters({0, 179.95}, {0, -179.95});
    EXPECT_NEAR(across, distanceMeters({0, 0}, {0, 0.1}), 1e-6);
    EXPECT_LT(across, 12000);
}

TEST(DistanceTest, AShortWalkOnCampusIsMeasuredToTheMetre) {
    // 0.001 degree of latitude at 47.65 N is about 111.2 m; of longitude about 75.1 m.
    EXPECT_NEAR(distanceMeters({47.6532, -122.3074}, {47.6542, -122.3074}), 111.2, 0.1);
    EXPECT_NEAR(distanceMeters({47.6532, -122.3074}, {47.6532, -122.3064}), 75.1, 0.1);
}
