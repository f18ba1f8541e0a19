#pragma once

#include "foundation/Notification.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace foundation {

// Delivers notifications synchronously, inside post(), to the registrations for that name in the order
// they were made. Observers are held weakly: a destroyed observer is never called, and its
// registrations are dropped the next time they are met.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using RegistrationId = std::uint64_t;

    static NotificationCenter& defaultCenter();

    // The handler runs only while the observer is alive. With a sender, only notifications whose
    // object is that sender are delivered.
    RegistrationId addObserver(const std::shared_ptr<Object>& observer, const std::string& name,
                               Handler handler, const std::shared_ptr<Object>& sender = nullptr);
    void removeRegistration(RegistrationId id);
    void removeObserver(const Object* observer);
    void removeObserver(const Object* observer, const std::string& name);

    void post(const Notification& notification);
    void post(const std::string& name, const std::shared_ptr<Object>& object = nullptr,
              std::map<std::string, std::any> userInfo = {});

    std::size_t registrationCount(const std::string& name) const;

private:
    struct Registration {
        RegistrationId id;
        std::string name;
        std::weak_ptr<Object> observer;
        const Object* observerAddress;
        std::weak_ptr<Object> sender;
        bool filtersSender;
        Handler handler;
    };
    std::vector<Registration> m_registrations;
    RegistrationId m_nextId = 1;
};

} // namespace foundation
