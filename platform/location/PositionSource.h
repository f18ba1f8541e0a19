#pragma once

#include "foundation/Object.h"
#include "location/Position.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace location {

// Where the device is. The device implements this; location managers and the places client read it
// through the process-wide installation point. Observers hear of moves and of authorization changes
// on the main thread, inside the call that changed the device.
class PositionSource : public foundation::Object {
public:
    using MoveObserver = std::function<void(const Position&)>;
    using AuthorizationObserver = std::function<void()>;
    using ObserverId = std::uint64_t;

    // The source the location managers of this process use; nothing until the device installs one.
    static void setShared(std::shared_ptr<PositionSource> source);
    static std::shared_ptr<PositionSource> shared();

    // Nothing while the device has no fix (a fresh device).
    virtual std::optional<Position> currentPosition() const = 0;
    // Location permission is granted without asking unless the device refuses it.
    virtual bool authorizationRefused() const = 0;

    ObserverId addObserver(MoveObserver moved, AuthorizationObserver authorizationChanged = {});
    void removeObserver(ObserverId id);
    std::size_t observerCount() const { return m_observers.size(); }

protected:
    void notifyMoved(const Position& position);
    void notifyAuthorizationChanged();

private:
    struct Observer {
        MoveObserver moved;
        AuthorizationObserver authorizationChanged;
    };
    std::map<ObserverId, Observer> m_observers;
    ObserverId m_nextObserverId = 1;
};

} // namespace location
