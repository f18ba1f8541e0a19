#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace recorder {

// What the device feeds a recorder: each input event as a line of text and each changed screen as
// PNG bytes. The device asks isRecording() first so that it renders nothing for an idle recorder.
class RecordingSink {
public:
    virtual ~RecordingSink() = default;

    virtual bool isRecording() const = 0;
    virtual void recordEvent(const std::string& text) = 0;
    virtual void recordScreen(const std::vector<std::uint8_t>& pngBytes) = 0;
};

} // namespace recorder
