/*
 * A static facade that looks the recorder up in the class registry on every call and forwards to
 * it. It does nothing when the lookup yields no RecorderService.
 */
#include "recorder/Recorder.h"

#include "foundation/ClassRegistry.h"

namespace recorder {

std::shared_ptr<RecorderService> Recorder::shared() {
    // A null result, or an object of another type, casts to nullptr.
    return std::dynamic_pointer_cast<RecorderService>(foundation::ClassRegistry::shared().create(className));
}

void Recorder::setupWithAppToken(const std::string& token) {
    if (auto recorder = shared())
        recorder->setupWithAppToken(token);
}

void Recorder::setShakeToRecord(bool enabled) {
    if (auto recorder = shared())
        recorder->setShakeToRecord(enabled);
}

void Recorder::setFeedbackButtonHidden(bool hidden) {
    if (auto recorder = shared())
        recorder->setFeedbackButtonHidden(hidden);
}

void Recorder::deviceDidShake() {
    if (auto recorder = shared())
        recorder->deviceDidShake();
}

std::shared_ptr<RecordingSink> Recorder::activeSink() {
    // This is a cross-cast, so the registered object must also derive from RecordingSink, as
    // FileRecorder does; an idle recorder gives nullptr.
    auto sink = std::dynamic_pointer_cast<RecordingSink>(shared());
    if (!sink || !sink->isRecording())
        return nullptr;
    return sink;
}

void Recorder::recordEvent(const std::string& text) {
    if (auto sink = activeSink())
        sink->recordEvent(text);
}

void Recorder::recordScreen(const std::vector<std::uint8_t>& pngBytes) {
    if (auto sink = activeSink())
        sink->recordScreen(pngBytes);
}

} // namespace recorder
