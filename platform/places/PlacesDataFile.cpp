/*
 * Loads a places file in three layers. readCached looks up an index kept per path, last-write time
 * and size. read checks the size and pulls in the bytes, and parse turns the JSON into places and
 * builds the index. The checking helpers throw MalformedData with a message that names the place.
 * parse catches it and, like the read failures, turns it into a DataUnavailable error built by
 * dataError.
 */
#include "places/PlacesDataFile.h"

#include "foundation/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace places {

namespace {

class MalformedData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Messages read as one sentence, for example: The places data file places.json is too large.
PlacesError dataError(const std::string& fileName, const std::string& problem) {
    return PlacesError(PlacesError::Code::DataUnavailable,
                       "The places data file " + fileName + " " + problem + ".");
}

// Counts from 1 and adds the name when there is a usable one, so entry 3 is reported as place 3
// ("Library").
std::string describePlace(std::size_t index, const nlohmann::json& entry) {
    std::string description = "place " + std::to_string(index + 1);
    auto name = entry.find("name");
    if (name != entry.end() && name->is_string() && !name->get<std::string>().empty())
        description += " (\"" + name->get<std::string>() + "\")";
    return description;
}

double requiredNumber(const nlohmann::json& entry, const char* key, double lowest, double highest,
                      const std::string& where) {
    auto found = entry.find(key);
    if (found == entry.end() || !found->is_number())
        throw MalformedData(where + " has no number \"" + key + "\"");
    double value = found->get<double>();
    // Both bounds are inclusive; NaN and infinities are refused before the range test.
    if (!std::isfinite(value) || value < lowest || value > highest)
        throw MalformedData(where + " has \"" + key + "\" out of range");
    return value;
}

std::vector<std::string> requiredTypes(const nlohmann::json& entry, const std::string& where) {
    auto found = entry.find("types");
    // An empty list counts as missing, and so does any entry that is not a non-empty string.
    if (found == entry.end() || !found->is_array() || found->empty())
        throw MalformedData(where + " has no list of \"types\"");
    std::vector<std::string> types;
    for (const auto& type : *found) {
        if (!type.is_string() || type.get<std::string>().empty())
            throw MalformedData(where + " has a type that is not a name");
        types.push_back(type.get<std::string>());
    }
    return types;
}

Place placeFrom(const nlohmann::json& entry, std::size_t index) {
    std::string where = describePlace(index, entry);
    if (!entry.is_object())
        throw MalformedData(where + " is not an object");
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty())
        throw MalformedData(where + " has no \"name\"");
    // A place without an id is named by its position in the list. An explicit id such as place-2
    // given to another entry therefore collides with it and is reported as a repeat.
    std::string id = "place-" + std::to_string(index + 1);
    if (auto found = entry.find("id"); found != entry.end()) {
        if (!found->is_string() || found->get<std::string>().empty())
            throw MalformedData(where + " has an \"id\" that is not a text");
        id = found->get<std::string>();
    }
    double latitude = requiredNumber(entry, "latitude", -90, 90, where);
    double longitude = requiredNumber(entry, "longitude", -180, 180, where);
    double radius = PlacesDataFile::defaultRadiusMeters;
    // The radius is optional, but when present it must be a number from 0 to 50000 m; when absent,
    // 20 m applies.
    if (entry.contains("radius"))
        radius = requiredNumber(entry, "radius", 0, PlacesDataFile::largestRadiusMeters, where);
    return Place(id, name->get<std::string>(), requiredTypes(entry, where),
                 location::Position{latitude, longitude}, radius);
}

std::vector<Place> placesFrom(const nlohmann::json& document) {
    if (!document.is_object())
        throw MalformedData("does not hold an object");
    auto list = document.find("places");
    if (list == document.end() || !list->is_array())
        throw MalformedData("has no list of \"places\"");
    std::vector<Place> result;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list->size(); ++i) {
        Place place = placeFrom((*list)[i], i);
        // The first repeated id rejects the whole file, not just that place.
        if (!ids.insert(place.placeID()).second)
            throw MalformedData(describePlace(i, (*list)[i]) + " repeats the id \"" + place.placeID() + "\"");
        result.push_back(std::move(place));
    }
    return result;
}

} // namespace

PlacesDataFile::Result PlacesDataFile::parse(const std::string& text, const std::string& fileName) {
    auto read = foundation::JsonReader::parse(text);
    // Syntax errors are reported in the reader's own words.
    if (!read.ok())
        return dataError(fileName, read.whyNot());
    auto& document = read.value;
    try {
        return std::make_shared<const PlaceIndex>(placesFrom(document));
    } catch (const MalformedData& problem) {
        return dataError(fileName, std::string("is malformed: ") + problem.what());
    }
}

PlacesDataFile::Result PlacesDataFile::read(const std::filesystem::path& file) {
    std::string fileName = file.filename().string();
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    if (error)
        return dataError(fileName, "cannot be read");
    // The size is checked before the file is opened, so an oversized file is refused without being
    // read.
    if (size > maximumBytes)
        return dataError(fileName, "is too large");
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return dataError(fileName, "cannot be read");
    std::ostringstream contents;
    contents << stream.rdbuf();
    // A low-level error while copying the contents is reported as unreadable.
    if (stream.bad())
        return dataError(fileName, "cannot be read");
    return parse(contents.str(), fileName);
}

PlacesDataFile::Result PlacesDataFile::readCached(const std::filesystem::path& file) {
    struct Entry {
        std::filesystem::file_time_type modified;
        std::uintmax_t size;
        std::shared_ptr<const PlaceIndex> index;
    };
    static std::mutex mutex;
    static std::map<std::filesystem::path, Entry> cache;

    std::error_code error;
    auto modified = std::filesystem::last_write_time(file, error);
    auto size = error ? 0 : std::filesystem::file_size(file, error);
    // When the file's time or size cannot be found, the cache is bypassed and read reports the
    // problem.
    if (error)
        return read(file);

    // The lock is held through the read. Threads asking for the same changed file wait, and the
    // later ones find the fresh entry.
    std::lock_guard lock(mutex);
    auto found = cache.find(file);
    if (found != cache.end() && found->second.modified == modified && found->second.size == size)
        return found->second.index;
    Result result = read(file);
    // Only good files are kept: a broken one is read again once it has been mended.
    if (auto* index = std::get_if<std::shared_ptr<const PlaceIndex>>(&result))
        cache[file] = Entry{modified, size, *index};
    else
        cache.erase(file);
    return result;
}

} // namespace places
