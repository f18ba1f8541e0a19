/*
 * Keeps registrations in a vector in the order they were added. Each one holds weak references to
 * its observer and, optionally, its sender, plus the observer's raw address so it can be removed
 * by pointer. post() matches registrations by name and delivers synchronously. Handlers may add or
 * remove registrations at any time, including during delivery, so delivery looks each registration
 * up again by id before using it.
 */
#include "foundation/NotificationCenter.h"

#include <algorithm>

namespace foundation {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::RegistrationId NotificationCenter::addObserver(const std::shared_ptr<Object>& observer,
                                                                   const std::string& name, Handler handler,
                                                                   const std::shared_ptr<Object>& sender) {
    RegistrationId id = m_nextId++;
    // The address is kept apart from the weak reference so that removeObserver can match it
    // without locking. filtersSender records whether a sender was given, because an empty weak
    // reference would look the same as an expired one.
    m_registrations.push_back(
        Registration{id, name, observer, observer.get(), sender, sender != nullptr, std::move(handler)});
    return id;
}

void NotificationCenter::removeRegistration(RegistrationId id) {
    std::erase_if(m_registrations, [id](const Registration& r) { return r.id == id; });
}

void NotificationCenter::removeObserver(const Object* observer) {
    std::erase_if(m_registrations,
                  [observer](const Registration& r) { return r.observerAddress == observer; });
}

void NotificationCenter::removeObserver(const Object* observer, const std::string& name) {
    std::erase_if(m_registrations,
                  [&](const Registration& r) { return r.observerAddress == observer && r.name == name; });
}

void NotificationCenter::post(const std::string& name, const std::shared_ptr<Object>& object,
                              std::map<std::string, std::any> userInfo) {
    post(Notification{name, object, std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    // Work over the ids present now: handlers may add or remove registrations while we deliver.
    std::vector<RegistrationId> ids;
    for (const auto& r : m_registrations)
        if (r.name == notification.name)
            ids.push_back(r.id);
    // Registrations that a handler adds are not in this list, so they miss this post. Ones that a
    // handler removes are skipped by the lookup.
    for (RegistrationId id : ids) {
        auto found = std::find_if(m_registrations.begin(), m_registrations.end(),
                                  [id](const Registration& r) { return r.id == id; });
        if (found == m_registrations.end())
            continue;
        auto observer = found->observer.lock();
        if (!observer) {
            m_registrations.erase(found);
            continue;
        }
        if (found->filtersSender) {
            auto sender = found->sender.lock();
            // An expired sender makes the registration deliver nothing. Unlike a registration with
            // an expired observer, it is left in place.
            if (!sender || sender != notification.object)
                continue;
        }
        Handler handler = found->handler; // the registration may go away while the handler runs
        handler(notification);
    }
}

std::size_t NotificationCenter::registrationCount(const std::string& name) const {
    return std::count_if(m_registrations.begin(), m_registrations.end(),
                         [&](const Registration& r) { return r.name == name && !r.observer.expired(); });
}

} // namespace foundation
