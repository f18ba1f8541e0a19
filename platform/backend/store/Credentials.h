#pragma once

#include <string>

namespace backend::store {

// What every request to the store carries: the application's identifier and key, and the device's
// session token (empty when nobody is signed in).
struct Credentials {
    std::string applicationId;
    std::string clientKey;
    std::string sessionToken;
};

} // namespace backend::store
