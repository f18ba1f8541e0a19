/*
 * Keeps the process-wide source behind a mutex and stores each source's observers in a map keyed
 * by increasing ids. Notification walks a snapshot of the ids and looks each one up again, so an
 * observer removed during notification is skipped and one added during notification is not told.
 */
#include "location/PositionSource.h"

#include <mutex>
#include <vector>

namespace location {

namespace {
std::mutex sharedMutex;
// A function-local static, so the slot is built on first use.
std::shared_ptr<PositionSource>& sharedSlot() {
    static std::shared_ptr<PositionSource> source;
    return source;
}
} // namespace

void PositionSource::setShared(std::shared_ptr<PositionSource> source) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(source);
}

std::shared_ptr<PositionSource> PositionSource::shared() {
    std::lock_guard lock(sharedMutex);
    return sharedSlot();
}

PositionSource::ObserverId PositionSource::addObserver(MoveObserver moved,
                                                       AuthorizationObserver authorizationChanged) {
    // Ids start at 1 and are never reused, so 0 can stand for no observer.
    ObserverId id = m_nextObserverId++;
    m_observers.emplace(id, Observer{std::move(moved), std::move(authorizationChanged)});
    return id;
}

void PositionSource::removeObserver(ObserverId id) {
    m_observers.erase(id);
}

void PositionSource::notifyMoved(const Position& position) {
    // Work on a copy of the ids: an observer may remove itself or others while being told.
    std::vector<ObserverId> ids;
    for (const auto& entry : m_observers)
        ids.push_back(entry.first);
    for (ObserverId id : ids) {
        auto found = m_observers.find(id);
        if (found != m_observers.end() && found->second.moved) {
            // The closure is copied before the call so that it survives its own removal from the
            // map.
            auto moved = found->second.moved;
            moved(position);
        }
    }
}

void PositionSource::notifyAuthorizationChanged() {
    std::vector<ObserverId> ids;
    for (const auto& entry : m_observers)
        ids.push_back(entry.first);
    for (ObserverId id : ids) {
        auto found = m_observers.find(id);
        // An observer added without an authorization closure is skipped here.
        if (found != m_observers.end() && found->second.authorizationChanged) {
            auto changed = found->second.authorizationChanged;
            changed();
        }
    }
}

} // namespace location
