/*
 * Keeps the simulated position and moves it either directly or by stepping through a track with
 * timers on the main run loop. A generation counter ties each scheduled step to the replay that
 * made it: stopReplay, called by setLocation and replayTrack, bumps it, so older steps return
 * without moving. Observers learn of each move through notifyMoved.
 */
#include "device/DevicePositionSource.h"

#include "foundation/RunLoop.h"

namespace device {

std::shared_ptr<DevicePositionSource> DevicePositionSource::create() {
    // Plain new is used because the constructor is private, which make_shared cannot reach.
    return std::shared_ptr<DevicePositionSource>(new DevicePositionSource());
}

void DevicePositionSource::setLocation(double latitude, double longitude) {
    stopReplay();
    moveTo(location::Position{latitude, longitude});
}

void DevicePositionSource::replayTrack(std::vector<location::Position> positions, double intervalSeconds) {
    stopReplay();
    m_track = std::move(positions);
    m_replayIndex = 0;
    // A zero or negative interval becomes 0, so the remaining steps are scheduled with no delay.
    m_replayInterval = intervalSeconds > 0 ? intervalSeconds : 0;
    replayNext(m_replayGeneration);
}

void DevicePositionSource::stopReplay() {
    m_track.clear();
    m_replayIndex = 0;
    ++m_replayGeneration;
}

void DevicePositionSource::setAuthorizationRefused(bool refused) {
    if (m_authorizationRefused == refused)
        return;
    m_authorizationRefused = refused;
    notifyAuthorizationChanged();
}

void DevicePositionSource::moveTo(const location::Position& position) {
    m_position = position;
    notifyMoved(position);
}

void DevicePositionSource::replayNext(std::uint64_t generation) {
    if (generation != m_replayGeneration || m_replayIndex >= m_track.size())
        return;
    moveTo(m_track[m_replayIndex++]);
    // An observer may have moved the device or started another track meanwhile.
    if (generation != m_replayGeneration || m_replayIndex >= m_track.size())
        return;
    // The timer holds the source weakly: a source dropped mid-track simply stops moving.
    std::weak_ptr<DevicePositionSource> weakSelf = weakAs<DevicePositionSource>();
    foundation::RunLoop::main().schedule(m_replayInterval, [weakSelf, generation] {
        if (auto self = weakSelf.lock())
            self->replayNext(generation);
    });
}

} // namespace device
