#pragma once

#include "foundation/RunLoop.h"
#include "graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;
typedef struct _cairo_surface cairo_surface_t;

namespace device {

class Device;

// The phone on the desktop: an SDL2 window at the screen's aspect that shows the application and
// takes its input. A click is a tap, a drag a swipe, typed text goes to the first responder, Return
// is the return key, Backspace deletes, Escape goes back. The window is redrawn after input, on every
// frame while animations run, as soon as the screen's text changes (work that finished later), and
// twice a second whatever happens. Closing the window quits the application.
class PhoneWindow {
public:
    // Opens the window; throws std::runtime_error when there is no display to open it on.
    PhoneWindow(Device& device, std::function<void()> onClose);
    ~PhoneWindow();
    PhoneWindow(const PhoneWindow&) = delete;
    PhoneWindow& operator=(const PhoneWindow&) = delete;

    // Starts taking events and drawing frames on the device's loop; stop() ends it.
    void start();
    void stop();

    // One frame: every pending event, then a redraw when one is due.
    void tick();
    void handleEvent(const SDL_Event& event);
    void draw();

    SDL_Window* sdlWindow() const { return m_window; }
    static constexpr double FrameInterval = 1.0 / 60;
    static constexpr double RefreshInterval = 0.5;
    // A press that moves less than this many points is a tap.
    static constexpr double TapSlop = 10;

private:
    void runFrame();
    // Whether the screen's text differs from the last frame's: work finishing later changed it.
    bool screenTextChanged();
    graphics::Point pointAt(int x, int y) const;
    void release(int x, int y);
    void keyDown(int key);
    void typeText(const char* text);
    // Runs a driver action; an action with nothing to act on (no back button, nothing edited) is ignored.
    void act(const std::function<void()>& action, const std::string& event);

    Device& m_device;
    std::function<void()> m_onClose;
    SDL_Window* m_window = nullptr;
    cairo_surface_t* m_frame = nullptr;
    foundation::RunLoop::TimerId m_timer = 0;
    bool m_pressed = false;
    graphics::Point m_pressPoint;
    bool m_inTick = false;
    bool m_needsDraw = true;
    bool m_recordPending = false;
    double m_lastDraw = 0;
    std::string m_screenText;
};

} // namespace device
