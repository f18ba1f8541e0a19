#pragma once

#include "backend/store/RecordData.h"

#include <string>

namespace backend::store {

// A signed-in user: the user's own record (e-mail included) and the token of the new session.
struct Session {
    RecordData user;
    std::string token;
};

} // namespace backend::store
