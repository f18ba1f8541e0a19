/*
 * Forwards device activity to the recorder's active sink. Every call asks for the sink afresh and
 * does nothing when there is none.
 */
#include "device/RecordingFeed.h"

#include "device/Device.h"
#include "device/Renderer.h"
#include "recorder/Recorder.h"

namespace device {

bool RecordingFeed::isRecording() {
    return static_cast<bool>(recorder::Recorder::activeSink());
}

void RecordingFeed::inputEvent(const std::string& text) {
    if (auto sink = recorder::Recorder::activeSink())
        sink->recordEvent(text);
}

void RecordingFeed::screen(const ui::Window& window) {
    auto sink = recorder::Recorder::activeSink();
    if (!sink)
        return;
    // The window is rendered only with a sink present. A render that yields no image records
    // nothing.
    if (auto image = Renderer(Device::Scale).render(window))
        sink->recordScreen(image->pngData());
}

} // namespace device
