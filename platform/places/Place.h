#pragma once

#include "location/Position.h"

#include <algorithm>
#include <string>
#include <vector>

namespace places {

// A named place: a building, a café, a street, the campus. Its extent is a circle around its
// position; a device inside the circle is at the place.
class Place {
public:
    Place() = default;
    Place(std::string placeID, std::string name, std::vector<std::string> types,
          location::Position coordinate, double radiusMeters)
        : m_placeID(std::move(placeID)), m_name(std::move(name)), m_types(std::move(types)),
          m_coordinate(coordinate), m_radiusMeters(radiusMeters) {}

    const std::string& placeID() const { return m_placeID; }
    const std::string& name() const { return m_name; }
    // Type names such as "establishment", "university", "cafe", "library".
    const std::vector<std::string>& types() const { return m_types; }
    bool hasType(const std::string& type) const {
        return std::find(m_types.begin(), m_types.end(), type) != m_types.end();
    }
    const location::Position& coordinate() const { return m_coordinate; }
    double radiusMeters() const { return m_radiusMeters; }

private:
    std::string m_placeID;
    std::string m_name;
    std::vector<std::string> m_types;
    location::Position m_coordinate;
    double m_radiusMeters = 0;
};

} // namespace places
