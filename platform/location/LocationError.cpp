/*
 * Turns an error code into a sentence people can read; a code outside the two known ones gets a
 * generic sentence.
 */
#include "location/LocationError.h"

namespace location {

std::string LocationError::localizedDescription() const {
    switch (m_code) {
    case Code::Denied:
        return "Access to the device's location was denied.";
    case Code::LocationUnknown:
        return "The device's location is unknown.";
    }
    return "Unknown location error.";
}

} // namespace location
