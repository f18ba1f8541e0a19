#pragma once

#include "location/AuthorizationStatus.h"
#include "location/LocationError.h"
#include "location/Position.h"

#include <memory>
#include <vector>

namespace location {

class LocationManager;

// What a location manager reports, always on the main thread and never inside the call that started
// it. Every operation is optional.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;

    // New positions, oldest first; the list is never empty.
    virtual void locationManagerDidUpdateLocations(const std::shared_ptr<LocationManager>& manager,
                                                   const std::vector<Position>& locations) {
        (void)manager;
        (void)locations;
    }
    virtual void locationManagerDidFailWithError(const std::shared_ptr<LocationManager>& manager,
                                                 const LocationError& error) {
        (void)manager;
        (void)error;
    }
    virtual void locationManagerDidChangeAuthorizationStatus(const std::shared_ptr<LocationManager>& manager,
                                                             AuthorizationStatus status) {
        (void)manager;
        (void)status;
    }
};

} // namespace location
