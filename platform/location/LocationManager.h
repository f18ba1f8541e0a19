#pragma once

#include "foundation/Object.h"
#include "location/AuthorizationStatus.h"
#include "location/LocationManagerDelegate.h"
#include "location/Position.h"
#include "location/PositionSource.h"

#include <memory>
#include <optional>
#include <vector>

namespace location {

// Reports the device's positions to its delegate. Positions come from the process's shared position
// source. A manager that starts gets the current position once, if there is one; later positions
// come only when the device moves. Updates are batched per turn of the main loop, oldest first, and
// end with the manager: a destroyed or stopped manager reports nothing more.
class LocationManager : public foundation::Object {
public:
    // The best accuracy the device has; the device has only one, so it is kept but changes nothing.
    static constexpr double accuracyBest = -1;
    // Every movement is reported.
    static constexpr double distanceFilterNone = -1;
    // How far the device must move before significant-change monitoring reports it.
    static constexpr double significantChangeMeters = 500;

    static std::shared_ptr<LocationManager> create();
    ~LocationManager() override;

    std::shared_ptr<LocationManagerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<LocationManagerDelegate>& delegate) { m_delegate = delegate; }

    // Permission is granted without asking unless the device refuses it; the delegate hears the
    // status once, later.
    void requestWhenInUseAuthorization();
    AuthorizationStatus authorizationStatus() const;

    double desiredAccuracy() const { return m_desiredAccuracy; }
    void setDesiredAccuracy(double accuracy) { m_desiredAccuracy = accuracy; }
    // In metres; a move shorter than this from the last reported position is not reported.
    double distanceFilter() const { return m_distanceFilter; }
    void setDistanceFilter(double meters) { m_distanceFilter = meters; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return m_updating; }
    void startMonitoringSignificantLocationChanges();
    void stopMonitoringSignificantLocationChanges();
    bool isMonitoringSignificantLocationChanges() const { return m_monitoringSignificant; }

    // The latest position reported to the delegate.
    std::optional<Position> location() const { return m_location; }

private:
    LocationManager() = default;

    bool isActive() const { return m_updating || m_monitoringSignificant; }
    bool isAuthorized() const;
    void begin();
    void endIfIdle();
    void subscribe();
    void unsubscribe();
    void deviceMoved(const Position& position);
    void authorizationChanged();
    bool passesFilter(const Position& position) const;
    void enqueue(const Position& position);
    void deliverPending();
    void postFailure(LocationError error);
    void postAuthorizationStatus();

    std::weak_ptr<LocationManagerDelegate> m_delegate;
    std::weak_ptr<PositionSource> m_source;
    PositionSource::ObserverId m_observerId = 0;

    double m_desiredAccuracy = accuracyBest;
    double m_distanceFilter = distanceFilterNone;
    bool m_updating = false;
    bool m_monitoringSignificant = false;

    std::vector<Position> m_pending;
    bool m_deliveryPosted = false;
    std::optional<Position> m_lastQueued;
    std::optional<Position> m_location;
};

} // namespace location
