#pragma once

#include "backend/User.h"

#include <memory>
#include <string>

namespace backend {

// Sign-up and log-in: the requests that start a session and make their user the current user.
class UserRequests {
public:
    static void signUp(const std::shared_ptr<User>& user, User::SignUpCompletion completion);
    static void logIn(const std::string& username, const std::string& password,
                      User::LogInCompletion completion);
};

} // namespace backend
