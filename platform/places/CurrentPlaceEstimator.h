#pragma once

#include "location/Position.h"
#include "places/PlaceIndex.h"
#include "places/PlaceLikelihood.h"

#include <vector>

namespace places {

// Ranks the places around a position by how likely the device is at each. A device inside a place's
// extent is certainly near it; outside, the likelihood falls off with the distance to the extent's
// edge. Ties go to the place whose centre is nearer, then by name, so answers are repeatable.
class CurrentPlaceEstimator {
public:
    // Places whose extent is farther than this are not considered.
    static constexpr double searchRadiusMeters = 250;
    // Outside a place, every this many metres divide its weight by e.
    static constexpr double falloffMeters = 40;
    static constexpr std::size_t maximumResults = 10;

    // Most likely first; the likelihoods of the answer add up to 1 (none when nothing is near).
    static std::vector<PlaceLikelihood> estimate(const PlaceIndex& index, const location::Position& position);
};

} // namespace places
