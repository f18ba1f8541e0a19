#pragma once

namespace location {

// Whether the application may learn the device's position.
enum class AuthorizationStatus {
    NotDetermined,
    Denied,
    AuthorizedWhenInUse,
};

} // namespace location
