#pragma once

#include "location/Position.h"
#include "location/PositionSource.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace device {

// The simulated phone's position: none until it is set, moved by the driver or by replaying a track
// on the main loop's clock. Every call is made on the main thread.
class DevicePositionSource final : public location::PositionSource {
public:
    static std::shared_ptr<DevicePositionSource> create();

    std::optional<location::Position> currentPosition() const override { return m_position; }
    bool authorizationRefused() const override { return m_authorizationRefused; }

    // Moves the device at once and tells the observers. Stops a track being replayed.
    void setLocation(double latitude, double longitude);
    // Moves the device through the positions, the first now and each next one `intervalSeconds`
    // later on the main loop's clock. Replaces a track already being replayed.
    void replayTrack(std::vector<location::Position> positions, double intervalSeconds);
    void stopReplay();
    bool isReplaying() const { return m_replayIndex < m_track.size(); }

    void setAuthorizationRefused(bool refused);

private:
    DevicePositionSource() = default;

    void moveTo(const location::Position& position);
    void replayNext(std::uint64_t generation);

    std::optional<location::Position> m_position;
    bool m_authorizationRefused = false;

    std::vector<location::Position> m_track;
    std::size_t m_replayIndex = 0;
    double m_replayInterval = 0;
    // Bumped whenever a replay ends, so that a step already scheduled for an old track does nothing.
    std::uint64_t m_replayGeneration = 0;
};

} // namespace device
