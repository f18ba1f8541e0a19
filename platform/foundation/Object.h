#pragma once

#include <memory>

namespace foundation {

// The root of every class that is shared by reference: views, controllers, records. It lets a class
// hand out shared and weak references to itself, and lets generic code (notifications, the class
// registry) carry any object and cast it back safely.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    template <typename T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

    template <typename T>
    std::weak_ptr<T> weakAs() {
        return sharedAs<T>();
    }
};

} // namespace foundation
