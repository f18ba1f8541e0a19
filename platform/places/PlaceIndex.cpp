/*
 * Buckets places by the grid cell of their centre and keeps the widest places in a list of their
 * own. A search measures only the places in the cells that a circle around the position could
 * touch, plus every wide place. The constructor fixes the grid and the largest radius held in it.
 * placesNear then uses both to size the block of cells it scans.
 */
#include "places/PlaceIndex.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace places {

namespace {
// Shorter than any metre-per-degree figure on the ellipsoid, so the searched cells always cover the
// circle.
constexpr double metersPerDegreeAtLeast = 110500;
} // namespace

// There is one row more than 180 degrees needs, so latitude 90 gets a row of its own. Cells of
// 0.005 degrees give 36001 rows and 72000 columns, and longitude 180 wraps to column 0.
PlaceIndex::PlaceIndex(std::vector<Place> places, double cellDegrees)
    : m_places(std::move(places)), m_cellDegrees(cellDegrees),
      m_rows(static_cast<std::int64_t>(std::ceil(180 / cellDegrees)) + 1),
      m_columns(static_cast<std::int64_t>(std::ceil(360 / cellDegrees))) {
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        const auto& place = m_places[i];
        // Wide places stay out of m_largestGridRadius, so they do not widen the block of cells
        // scanned for every search.
        if (place.radiusMeters() > largePlaceMeters) {
            m_largePlaces.push_back(i);
            continue;
        }
        m_cells[cellKey(rowOf(place.coordinate().latitude), columnOf(place.coordinate().longitude))]
            .push_back(i);
        m_largestGridRadius = std::max(m_largestGridRadius, place.radiusMeters());
    }
}

std::int64_t PlaceIndex::rowOf(double latitude) const {
    auto row = static_cast<std::int64_t>(std::floor((latitude + 90) / m_cellDegrees));
    return std::clamp<std::int64_t>(row, 0, m_rows - 1);
}

std::int64_t PlaceIndex::columnOf(double longitude) const {
    auto column = static_cast<std::int64_t>(std::floor((longitude + 180) / m_cellDegrees));
    // Wraps any column into range, negative ones too: with 72000 columns, column -200 becomes
    // 71800.
    return ((column % m_columns) + m_columns) % m_columns;
}

std::uint64_t PlaceIndex::cellKey(std::int64_t row, std::int64_t column) const {
    // Row times the column count, plus the column, gives each cell a distinct key.
    return static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(m_columns) +
           static_cast<std::uint64_t>(column);
}

std::vector<PlaceIndex::Neighbour> PlaceIndex::placesNear(const location::Position& position,
                                                          double radiusMeters) const {
    std::vector<Neighbour> found;
    for (std::size_t index : m_largePlaces)
        addIfNear(index, position, radiusMeters, found);
    // A place counts when its extent reaches the circle, so search as far as the largest extent.
    double reach = std::max(0.0, radiusMeters) + m_largestGridRadius;
    double latitudeSpan = reach / metersPerDegreeAtLeast;
    double lowestLatitude = std::max(-90.0, position.latitude - latitudeSpan);
    double highestLatitude = std::min(90.0, position.latitude + latitudeSpan);
    // Longitude degrees shrink towards the poles; measure them at the latitude nearest a pole.
    double widestLatitude = std::max(std::abs(lowestLatitude), std::abs(highestLatitude));
    double cosine = std::cos(widestLatitude * std::numbers::pi / 180);
    double longitudeSpan = cosine > 1e-6 ? reach / (metersPerDegreeAtLeast * cosine) : 360;

    std::int64_t firstRow = rowOf(lowestLatitude);
    std::int64_t lastRow = rowOf(highestLatitude);
    // Two extra columns cover the partly covered cells at either end. A span of half the globe or
    // more scans every column. So does a position so near a pole that the cosine is almost zero.
    std::int64_t columnCount =
        longitudeSpan >= 180 ? m_columns
                             : static_cast<std::int64_t>(std::ceil(2 * longitudeSpan / m_cellDegrees)) + 2;
    columnCount = std::min(columnCount, m_columns);
    std::int64_t firstColumn = columnCount == m_columns ? 0 : columnOf(position.longitude - longitudeSpan);

    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        for (std::int64_t step = 0; step < columnCount; ++step) {
            auto cell = m_cells.find(cellKey(row, (firstColumn + step) % m_columns));
            if (cell == m_cells.end())
                continue;
            for (std::size_t index : cell->second)
                addIfNear(index, position, radiusMeters, found);
        }
    }
    return found;
}

void PlaceIndex::addIfNear(std::size_t index, const location::Position& position, double radiusMeters,
                           std::vector<Neighbour>& found) const {
    const Place& place = m_places[index];
    double distance = location::distanceMeters(position, place.coordinate());
    // Subtracting the place's radius measures to the edge of its extent. A position inside the
    // place gives a negative value, so the place counts for any search radius of zero or more.
    if (distance - place.radiusMeters() <= radiusMeters)
        found.push_back(Neighbour{&place, distance});
}

} // namespace places
