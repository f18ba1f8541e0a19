// Positions read from records carry single precision. GCC 12 at -O2 and -O3 deletes the float round trips
// of the smallest case below (two coordinates narrowed side by side into the position a function
// returns) in its SLP vectorizer: built without -fno-tree-slp-vectorize, this test fails.

#include "home/FindTavrinsStudentReader.h"

#include <gtest/gtest.h>

namespace {

[[gnu::noinline]] location::Position narrowed(double latitude, double longitude) {
    return FindTavrinsStudentReader::singlePrecision({latitude, longitude});
}

TEST(SinglePrecisionTest, TwoCoordinatesNarrowedSideBySideBothLoseTheirDoublePrecision) {
    auto position = narrowed(0.001, 1.0036);
    EXPECT_EQ(position.latitude, static_cast<double>(0.001f));
    EXPECT_EQ(position.longitude, static_cast<double>(1.0036f));
    EXPECT_NE(position.longitude, 1.0036);
}

} // namespace
