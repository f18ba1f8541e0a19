#pragma once

#include <string>

namespace backend::store {

// A user's sign-in data, kept apart from the user's record so that no read of records can reach it.
struct Account {
    std::string userId;
    std::string username;
    std::string email;
    std::string passwordHash;
};

} // namespace backend::store
