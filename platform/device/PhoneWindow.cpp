/*
 * Shows the application in an SDL window and turns mouse and keyboard input into driver actions.
 * start() schedules tick() on the device's run loop every frame interval; each frame drains SDL's
 * events, then draws when input, an animation, changed screen text or the refresh interval asks
 * for it. Input goes through act(), which runs the action, lets the loop go idle, marks a redraw
 * and feeds the recording; the screen itself is recorded on the first frame with no animation
 * pending. Drawing renders through cairo into an off-screen surface that is blitted onto the
 * window's surface.
 */
#include "device/PhoneWindow.h"

#include "device/Device.h"
#include "device/Driver.h"
#include "device/DriverError.h"
#include "device/RecordingFeed.h"
#include "device/Renderer.h"
#include "device/ScreenReader.h"
#include "ui/Animator.h"
#include "ui/Window.h"

#include <SDL.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace device {

namespace {

std::string sdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

// SDL falls back to drivers that draw nowhere when no display answers; they count only when asked for
// by name (SDL_VIDEODRIVER=dummy in tests).
bool showsOnAScreen(const char* driver) {
    std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy")
        return true;
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    return requested && name == requested;
}

// Without a runtime folder no Wayland display can be reached, and trying prints the Wayland library's own
// complaint on the terminal; X is then the one display worth asking. A driver asked for by name wins.
void avoidUnreachableWayland() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An absolute WAYLAND_DISPLAY names its socket directly, so it counts as reachable even
    // without a runtime folder.
    bool waylandReachable = (runtime && *runtime) || (wayland && wayland[0] == '/');
    if (!waylandReachable && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

} // namespace

PhoneWindow::PhoneWindow(Device& device, std::function<void()> onClose)
    : m_device(device), m_onClose(std::move(onClose)) {
    avoidUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(sdlError("cannot open a window: no display answers"));
    // A fallback driver would open a window nobody sees, so it is refused like a missing display.
    if (!showsOnAScreen(SDL_GetCurrentVideoDriver())) {
        std::string driver = SDL_GetCurrentVideoDriver();
        // The video subsystem is released before throwing, since the destructor will not run for a
        // half-built window.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: no display answers (SDL fell back to its " + driver +
                                 " driver)");
    }
    m_window = SDL_CreateWindow("Tavrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                static_cast<int>(Device::ScreenWidth), static_cast<int>(Device::ScreenHeight),
                                SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        auto message = sdlError("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(message);
    }
    // Without this, SDL sends no SDL_TEXTINPUT events and typed text never reaches typeText.
    SDL_StartTextInput();
}

PhoneWindow::~PhoneWindow() {
    // The timer is cancelled first so the loop never calls tick on the destroyed window.
    stop();
    if (m_frame)
        cairo_surface_destroy(m_frame);
    SDL_StopTextInput();
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void PhoneWindow::start() {
    if (m_timer)
        return;
    m_needsDraw = true;
    // The first frame is due at once, the rest every FrameInterval.
    m_timer = m_device.runLoop().schedule(
        0, [this] { tick(); }, FrameInterval);
}

void PhoneWindow::stop() {
    if (!m_timer)
        return;
    m_device.runLoop().cancel(m_timer);
    m_timer = 0;
}

void PhoneWindow::tick() {
    // An input event settles the application, which runs the loop and this timer with it.
    if (m_inTick)
        return;
    m_inTick = true;
    runFrame();
    m_inTick = false;
}

void PhoneWindow::runFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
    bool animating = ui::Animator::pendingEndTime().has_value();
    double now = m_device.runLoop().now();
    // With RefreshInterval at 0.5, a still screen is redrawn at least once every half second even
    // when nothing else asks for it.
    if (m_needsDraw || animating || screenTextChanged() || now - m_lastDraw >= RefreshInterval)
        draw();
    // Animations still draw one more frame at their end values.
    m_needsDraw = animating;
    // The screen is recorded only after its animations are done, so the record shows the settled
    // screen.
    if (m_recordPending && !animating) {
        m_recordPending = false;
        if (auto window = m_device.window())
            RecordingFeed::screen(*window);
    }
}

void PhoneWindow::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        stop();
        if (m_onClose)
            m_onClose();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            m_needsDraw = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            // A release without a recorded left press is ignored.
            m_pressed = true;
            m_pressPoint = pointAt(event.button.x, event.button.y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_pressed)
            release(event.button.x, event.button.y);
        break;
    case SDL_KEYDOWN:
        keyDown(event.key.keysym.sym);
        break;
    case SDL_TEXTINPUT:
        typeText(event.text.text);
        break;
    default:
        break;
    }
}

bool PhoneWindow::screenTextChanged() {
    auto window = m_device.window();
    auto text = window ? ScreenReader(*window).describe() : std::string();
    if (text == m_screenText)
        return false;
    m_screenText = std::move(text);
    return true;
}

graphics::Point PhoneWindow::pointAt(int x, int y) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    if (width <= 0 || height <= 0)
        return {static_cast<double>(x), static_cast<double>(y)};
    // Maps window pixels onto screen points; a window twice the screen's width maps x = 200 to
    // 100.
    return {x * Device::ScreenWidth / width, y * Device::ScreenHeight / height};
}

void PhoneWindow::release(int x, int y) {
    m_pressed = false;
    auto end = pointAt(x, y);
    double dx = end.x - m_pressPoint.x, dy = end.y - m_pressPoint.y;
    auto start = m_pressPoint;
    auto window = m_device.window();
    if (!window)
        return;
    // A move of dx = 6, dy = 8 has length 10, not below TapSlop, so it is a swipe rather than a
    // tap.
    if (std::hypot(dx, dy) < TapSlop) {
        act([&] { window->sendTap(start); },
            "tap " + std::to_string(std::lround(start.x)) + "," + std::to_string(std::lround(start.y)));
        return;
    }
    // The larger axis decides, and a tie counts as horizontal: dx = -30, dy = 20 is a left swipe.
    auto direction = std::abs(dx) >= std::abs(dy)
                         ? (dx < 0 ? ui::SwipeDirection::Left : ui::SwipeDirection::Right)
                         : (dy < 0 ? ui::SwipeDirection::Up : ui::SwipeDirection::Down);
    const char* name = direction == ui::SwipeDirection::Left    ? "left"
                       : direction == ui::SwipeDirection::Right ? "right"
                       : direction == ui::SwipeDirection::Up    ? "up"
                                                                : "down";
    act([&] { window->sendSwipe(direction, start); }, std::string("swipe ") + name);
}

void PhoneWindow::keyDown(int key) {
    auto& driver = m_device.driver();
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        act([&] { driver.pressReturn(); }, "key return");
        break;
    case SDLK_BACKSPACE:
        act([&] { driver.backspace(); }, "key delete");
        break;
    case SDLK_ESCAPE:
        act([&] { driver.back(); }, "back");
        break;
    default:
        break;
    }
}

void PhoneWindow::typeText(const char* text) {
    // A null text from SDL is treated as empty.
    std::string typed(text ? text : "");
    auto& driver = m_device.driver();
    // The recorded event names no typed characters.
    act([&] { driver.type(typed); }, "type (typed text)");
}

void PhoneWindow::act(const std::function<void()>& action, const std::string& event) {
    try {
        // The action and the work it starts finish before the redraw and the recording below.
        action();
        m_device.runLoop().runUntilIdle();
    } catch (const DriverError&) {
        // Nothing to act on: a phone ignores such a key press as well.
        return;
    }
    m_needsDraw = true;
    RecordingFeed::inputEvent(event);
    m_recordPending = true;
}

void PhoneWindow::draw() {
    auto window = m_device.window();
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target)
        return;
    // The cairo surface is made again whenever the window's surface changes size.
    if (!m_frame || cairo_image_surface_get_width(m_frame) != target->w ||
        cairo_image_surface_get_height(m_frame) != target->h) {
        if (m_frame)
            cairo_surface_destroy(m_frame);
        m_frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target->w, target->h);
    }
    cairo_t* cairo = cairo_create(m_frame);
    if (window) {
        // The scale is the surface's width over the screen's width; a high-density surface twice
        // as wide draws at scale 2.
        Renderer(target->w / Device::ScreenWidth).draw(cairo, *window, m_device.runLoop().now());
    } else {
        cairo_set_source_rgb(cairo, 0, 0, 0);
        cairo_paint(cairo);
    }
    cairo_destroy(cairo);
    // Cairo's drawing must be flushed before SDL reads its pixel data.
    cairo_surface_flush(m_frame);
    // SDL wraps cairo's pixel buffer without copying it; ARGB32 and ARGB8888 share a layout on the
    // same machine.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(m_frame), target->w, target->h, 32,
                                           cairo_image_surface_get_stride(m_frame), SDL_PIXELFORMAT_ARGB8888);
    if (source) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
    }
    SDL_UpdateWindowSurface(m_window);
    m_lastDraw = m_device.runLoop().now();
}

} // namespace device
