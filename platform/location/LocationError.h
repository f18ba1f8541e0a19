#pragma once

#include <string>

namespace location {

// Why a location manager could not report a position.
class LocationError {
public:
    enum class Code {
        Denied,          // the device refuses location permission
        LocationUnknown, // no position can be had right now
    };

    explicit LocationError(Code code) : m_code(code) {}

    Code code() const { return m_code; }
    std::string localizedDescription() const;

private:
    Code m_code;
};

} // namespace location
