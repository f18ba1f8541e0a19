#pragma once

#include "recorder/RecorderService.h"
#include "recorder/RecordingSink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace recorder {

// The user-testing recorder, found by name in the class registry each time it is used. When no
// class of that name is registered every call does nothing, so an application runs the same with or
// without one.
class Recorder {
public:
    // The name the recorder class is registered under.
    static constexpr char className[] = "UserTestingRecorder";

    // The registered recorder, or nothing.
    static std::shared_ptr<RecorderService> shared();

    static void setupWithAppToken(const std::string& token);
    static void setShakeToRecord(bool enabled);
    static void setFeedbackButtonHidden(bool hidden);

    // For the device: a shake, and what it feeds the recorder.
    static void deviceDidShake();
    // The registered recorder's sink while it records, else nothing.
    static std::shared_ptr<RecordingSink> activeSink();
    static void recordEvent(const std::string& text);
    static void recordScreen(const std::vector<std::uint8_t>& pngBytes);
};

} // namespace recorder
