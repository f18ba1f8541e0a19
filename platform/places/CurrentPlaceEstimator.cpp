/*
 * Turns the places an index finds near a position into likelihoods. Each place gets a weight of 1
 * inside its extent and exp(-metres outside / 40) beyond it. The list is then sorted, cut to the
 * best ten, and each weight is divided by the sum of the weights that remain.
 */
#include "places/CurrentPlaceEstimator.h"

#include <algorithm>
#include <cmath>

namespace places {

std::vector<PlaceLikelihood> CurrentPlaceEstimator::estimate(const PlaceIndex& index,
                                                             const location::Position& position) {
    struct Candidate {
        const Place* place;
        double distance;
        double weight;
    };
    std::vector<Candidate> candidates;
    // Example: a place with a 40 m radius whose centre is 120 m away is 80 m outside its extent,
    // so its weight is exp(-2), about 0.135.
    for (const auto& neighbour : index.placesNear(position, searchRadiusMeters)) {
        double outside = std::max(0.0, neighbour.distanceMeters - neighbour.place->radiusMeters());
        candidates.push_back(
            Candidate{neighbour.place, neighbour.distanceMeters, std::exp(-outside / falloffMeters)});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.weight != b.weight)
            return a.weight > b.weight;
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.place->name() < b.place->name();
    });
    if (candidates.size() > maximumResults)
        candidates.resize(maximumResults);

    double total = 0;
    for (const auto& candidate : candidates)
        total += candidate.weight;
    std::vector<PlaceLikelihood> likelihoods;
    for (const auto& candidate : candidates)
        likelihoods.emplace_back(*candidate.place, candidate.weight / total);
    return likelihoods;
}

} // namespace places
