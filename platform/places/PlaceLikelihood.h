#pragma once

#include "places/Place.h"

namespace places {

// One answer to "where is the device?": a place and how likely the device is there (0 to 1).
class PlaceLikelihood {
public:
    PlaceLikelihood(Place place, double likelihood) : m_place(std::move(place)), m_likelihood(likelihood) {}

    const Place& place() const { return m_place; }
    double likelihood() const { return m_likelihood; }

private:
    Place m_place;
    double m_likelihood;
};

} // namespace places
