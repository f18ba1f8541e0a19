#pragma once

#include "places/PlaceIndex.h"
#include "places/PlacesError.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

namespace places {

// Reads a places data file (JSON, described in resources/places/README.md) into a place index. A file
// that is missing, too large or malformed gives an error that says what is wrong and where.
class PlacesDataFile {
public:
    using Result = std::variant<std::shared_ptr<const PlaceIndex>, PlacesError>;

    static constexpr std::uintmax_t maximumBytes = 16 * 1024 * 1024;
    // A place without a radius covers this much around its centre.
    static constexpr double defaultRadiusMeters = 20;
    static constexpr double largestRadiusMeters = 50000;

    static Result read(const std::filesystem::path& file);
    static Result parse(const std::string& text, const std::string& fileName);

    // Like read, but keeps what it read while the file stays the same; safe from any thread.
    static Result readCached(const std::filesystem::path& file);
};

} // namespace places
