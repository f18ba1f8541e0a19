#pragma once

#include <string>

namespace ui {
class Window;
}

namespace device {

// What the device tells the user-testing recorder: each input event as a line and the screen after
// it. Nothing is rendered unless a recorder is registered and recording (the program registers one
// only with --record DIR).
class RecordingFeed {
public:
    static bool isRecording();
    static void inputEvent(const std::string& text);
    static void screen(const ui::Window& window);
};

} // namespace device
