#pragma once

#include <string>

namespace places {

// Why a places request has no answer.
class PlacesError {
public:
    enum class Code {
        KeyMissing,      // the client was made before the service key was given
        KeyInvalid,      // the service key has the wrong form
        LocationUnknown, // the device has no position yet
        LocationDenied,  // the device refuses location permission
        DataUnavailable, // the places data file cannot be read or is malformed
    };

    PlacesError(Code code, std::string description) : m_code(code), m_description(std::move(description)) {}

    Code code() const { return m_code; }
    const std::string& localizedDescription() const { return m_description; }

private:
    Code m_code;
    std::string m_description;
};

} // namespace places
