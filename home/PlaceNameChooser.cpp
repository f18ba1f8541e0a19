/*
 * Walks the likelihoods in the order given and returns the name of the first place that has a
 * name, is not the university and carries the required type; otherwise nothing.
 */
#include "home/PlaceNameChooser.h"

#include "places/PlaceLikelihood.h"

std::optional<std::string>
PlaceNameChooser::chooseFrom(const std::vector<places::PlaceLikelihood>& likelihoods) {
    for (const auto& likelihood : likelihoods) {
        const auto& place = likelihood.place();
        if (place.name().empty() || place.name() == UniversityName)
            continue;
        if (place.hasType(RequiredType))
            return place.name();
    }
    return std::nullopt;
}
