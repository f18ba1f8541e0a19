#pragma once

#include "location/Position.h"
#include "places/Place.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace places {

// A grid over latitude and longitude that finds the places near a position without measuring the
// distance to every place. Places wider than a cell (a campus, a district, a town) are few and are
// measured every time, so that they do not widen every search. Immutable once built, so several
// threads may search it at once.
class PlaceIndex {
public:
    struct Neighbour {
        const Place* place;
        double distanceMeters; // from the searched position to the place's centre
    };

    // Places wider than this radius are kept out of the grid.
    static constexpr double largePlaceMeters = 500;

    explicit PlaceIndex(std::vector<Place> places, double cellDegrees = 0.005);

    // The places whose extent comes within radiusMeters of the position, in no particular order.
    std::vector<Neighbour> placesNear(const location::Position& position, double radiusMeters) const;

    const std::vector<Place>& places() const { return m_places; }

private:
    std::int64_t rowOf(double latitude) const;
    std::int64_t columnOf(double longitude) const;
    std::uint64_t cellKey(std::int64_t row, std::int64_t column) const;
    void addIfNear(std::size_t index, const location::Position& position, double radiusMeters,
                   std::vector<Neighbour>& found) const;

    std::vector<Place> m_places;
    double m_cellDegrees;
    std::int64_t m_rows;
    std::int64_t m_columns;
    double m_largestGridRadius = 0;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_cells;
    std::vector<std::size_t> m_largePlaces;
};

} // namespace places
