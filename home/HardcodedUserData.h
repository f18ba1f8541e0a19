#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <memory>
#include <vector>

class User;

// A fixed table of 27 sample students, made into student records of the kind the find screen lists:
// display name, place, position, the statuses, a picture named after the first name and the classes
// shared with the signed-in student (looked up by position in the device's class list when the table
// is made).
class HardcodedUserData : public foundation::Object {
public:
    static std::shared_ptr<HardcodedUserData> create();

    static constexpr std::size_t RowCount = 27;

    const std::vector<std::shared_ptr<User>>& users() const { return m_users; }
    void setUsers(const std::vector<std::shared_ptr<User>>& users) { m_users = users; }

private:
    HardcodedUserData() = default;

    std::vector<std::shared_ptr<User>> m_users;
};
