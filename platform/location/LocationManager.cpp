/*
 * Drives a manager from its start calls to its delegate callbacks. Either start call on an
 * inactive manager subscribes to the shared position source and queues the current position; later
 * device moves must pass the authorization check and a distance filter before they are queued.
 * Queued positions go out as one batch posted to the main run loop, and failures and status
 * reports are posted the same way. Observer closures and posted tasks hold only weak pointers, so
 * a destroyed manager hears nothing, and the last stop call unsubscribes and drops what was
 * queued.
 */
#include "location/LocationManager.h"

#include "foundation/RunLoop.h"

namespace location {

// The constructor is private because the manager must be owned by a shared_ptr: the observer
// closures and posted tasks take weak pointers to it.
std::shared_ptr<LocationManager> LocationManager::create() {
    return std::shared_ptr<LocationManager>(new LocationManager());
}

LocationManager::~LocationManager() {
    unsubscribe();
}

// NotDetermined is never returned; with no source, or with a source that does not refuse, the
// manager counts as authorized.
AuthorizationStatus LocationManager::authorizationStatus() const {
    auto source = PositionSource::shared();
    if (source && source->authorizationRefused())
        return AuthorizationStatus::Denied;
    return AuthorizationStatus::AuthorizedWhenInUse;
}

bool LocationManager::isAuthorized() const {
    return authorizationStatus() == AuthorizationStatus::AuthorizedWhenInUse;
}

// The device is not asked anything; this only posts the current status to the delegate on a later
// turn.
void LocationManager::requestWhenInUseAuthorization() {
    postAuthorizationStatus();
}

void LocationManager::startUpdatingLocation() {
    if (m_updating)
        return;
    // Checked before the flag is set, so a manager that is already monitoring significant changes
    // is not subscribed again and does not report its current position a second time.
    bool wasActive = isActive();
    m_updating = true;
    if (!wasActive)
        begin();
}

void LocationManager::stopUpdatingLocation() {
    m_updating = false;
    endIfIdle();
}

void LocationManager::startMonitoringSignificantLocationChanges() {
    if (m_monitoringSignificant)
        return;
    bool wasActive = isActive();
    m_monitoringSignificant = true;
    if (!wasActive)
        begin();
}

void LocationManager::stopMonitoringSignificantLocationChanges() {
    m_monitoringSignificant = false;
    endIfIdle();
}

// The manager has just become active: it listens to the device and reports where it is now.
void LocationManager::begin() {
    // The manager subscribes even when unauthorized, so a later authorization change still reaches
    // the delegate.
    subscribe();
    if (!isAuthorized()) {
        postFailure(LocationError(LocationError::Code::Denied));
        return;
    }
    auto source = m_source.lock();
    if (!source)
        return;
    if (auto current = source->currentPosition())
        enqueue(*current);
}

void LocationManager::endIfIdle() {
    if (isActive())
        return;
    unsubscribe();
    // With both cleared, a restarted manager's first position passes the filter unconditionally.
    m_pending.clear();
    m_lastQueued.reset();
}

void LocationManager::subscribe() {
    // Any earlier observer is dropped first, so a manager is never registered twice.
    unsubscribe();
    auto source = PositionSource::shared();
    if (!source)
        return;
    std::weak_ptr<LocationManager> weakSelf = weakAs<LocationManager>();
    m_observerId = source->addObserver(
        [weakSelf](const Position& position) {
            if (auto self = weakSelf.lock())
                self->deviceMoved(position);
        },
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->authorizationChanged();
        });
    m_source = source;
}

void LocationManager::unsubscribe() {
    if (auto source = m_source.lock())
        source->removeObserver(m_observerId);
    m_source.reset();
    m_observerId = 0;
}

void LocationManager::deviceMoved(const Position& position) {
    if (!isActive() || !isAuthorized() || !passesFilter(position))
        return;
    enqueue(position);
}

void LocationManager::authorizationChanged() {
    postAuthorizationStatus();
}

bool LocationManager::passesFilter(const Position& position) const {
    if (!m_lastQueued)
        return true;
    // Continuous updates use the caller's distance filter, and significant-change monitoring on
    // its own uses 500 metres. The distance is measured from the last queued position: with a 100
    // m filter, a move of 80 m is dropped and a move of 120 m is queued.
    double threshold = m_updating ? m_distanceFilter : significantChangeMeters;
    if (threshold <= 0)
        return true;
    return distanceMeters(*m_lastQueued, position) >= threshold;
}

// Positions that arrive within one turn of the main loop reach the delegate together.
void LocationManager::enqueue(const Position& position) {
    m_pending.push_back(position);
    m_lastQueued = position;
    // Only the first position in a turn posts a delivery; later positions join m_pending and go
    // out in the same batch.
    if (m_deliveryPosted)
        return;
    m_deliveryPosted = true;
    std::weak_ptr<LocationManager> weakSelf = weakAs<LocationManager>();
    foundation::RunLoop::main().post([weakSelf] {
        if (auto self = weakSelf.lock())
            self->deliverPending();
    });
}

void LocationManager::deliverPending() {
    m_deliveryPosted = false;
    std::vector<Position> positions;
    positions.swap(m_pending);
    // A batch is not delivered if the manager was stopped between posting and delivery.
    if (positions.empty() || !isActive())
        return;
    m_location = positions.back();
    if (auto delegate = m_delegate.lock())
        delegate->locationManagerDidUpdateLocations(sharedAs<LocationManager>(), positions);
}

void LocationManager::postFailure(LocationError error) {
    std::weak_ptr<LocationManager> weakSelf = weakAs<LocationManager>();
    foundation::RunLoop::main().post([weakSelf, error] {
        auto self = weakSelf.lock();
        // A failure is dropped if the manager was stopped before the posted task runs.
        if (!self || !self->isActive())
            return;
        if (auto delegate = self->m_delegate.lock())
            delegate->locationManagerDidFailWithError(self, error);
    });
}

void LocationManager::postAuthorizationStatus() {
    std::weak_ptr<LocationManager> weakSelf = weakAs<LocationManager>();
    foundation::RunLoop::main().post([weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (auto delegate = self->m_delegate.lock())
            delegate->locationManagerDidChangeAuthorizationStatus(self, self->authorizationStatus());
    });
}

} // namespace location
