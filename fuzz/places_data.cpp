// The places data file.
#include "places/PlacesDataFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    places::PlacesDataFile::parse(std::string(reinterpret_cast<const char*>(data), size), "places.json");
    return 0;
}
