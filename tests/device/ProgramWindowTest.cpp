/*
 * Drives the sample app through its real SDL window, with SDL's dummy video driver, by pushing
 * synthetic mouse, key, text and quit events onto SDL's queue and then ticking the window. The
 * fixture launches the app and builds the PhoneWindow. The helpers build events aimed at that
 * window's ID, and frame() lets the window consume them before the app settles. The tests then
 * check the app's views through the fixture's driver, the pixels on the window's surface against
 * device::Renderer, and the count of close callbacks.
 */
#include "SampleApp.h"
#include "device/PhoneWindow.h"
#include "device/Renderer.h"
#include "support/DeviceFixture.h"
#include "ui/InterfaceLoader.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Resolved from this source file's location, so the interface files are found whatever the working
// directory is.
const std::filesystem::path InterfaceFolder = std::filesystem::path(__FILE__).parent_path() / "interface";

// The phone's window on SDL's dummy video driver: no display needed, the frame lands in memory.
class ProgramWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        registerSampleApp();
        ui::InterfaceLoader::addSearchFolder(InterfaceFolder);
        fixture.device().launch("SampleAppDelegate");
        // The close callback only counts, so the tests can check whether a quit reached the
        // window.
        window = std::make_unique<device::PhoneWindow>(fixture.device(), [this] { ++closes; });
    }
    void TearDown() override {
        window.reset();
        ui::InterfaceLoader::removeSearchFolder(InterfaceFolder);
    }

    graphics::Point centerOf(const std::string& name) {
        auto view = fixture.driver().findView(name);
        return view->convertRectToView(view->bounds(), nullptr).center();
    }

    // ASSERT in a void helper ends only this helper on failure, not the calling test;
    // SDL_PushEvent returns 1 when the event was queued.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void mouse(Uint32 type, graphics::Point point) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(window->sdlWindow());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Sint32>(point.x);
        event.button.y = static_cast<Sint32>(point.y);
        push(event);
    }

    void click(graphics::Point point) {
        mouse(SDL_MOUSEBUTTONDOWN, point);
        // The release lands 2 and 1 points from the press, so a small wobble must still count as a
        // tap; the drag test moves 120 points instead.
        mouse(SDL_MOUSEBUTTONUP, {point.x + 2, point.y + 1});
    }

    void key(SDL_Keycode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(window->sdlWindow());
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = code;
        push(event);
    }

    void text(const char* typed) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(window->sdlWindow());
        // SDL_strlcpy truncates to the event's fixed text buffer and always terminates it.
        SDL_strlcpy(event.text.text, typed, sizeof event.text.text);
        push(event);
    }

    // One frame of the window, then the application settled on the test's clock.
    void frame() {
        window->tick();
        fixture.settle();
    }

    // Copies only BytesPerPixel bytes into a Uint32 so any surface format can be decoded; alpha is
    // forced to 255 because only RGB is read back.
    graphics::Image::Pixel shown(int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(window->sdlWindow());
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        Uint32 value = 0;
        SDL_memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        graphics::Image::Pixel pixel;
        SDL_GetRGB(value, surface->format, &pixel.red, &pixel.green, &pixel.blue);
        pixel.alpha = 255;
        return pixel;
    }

    DeviceFixture fixture;
    std::unique_ptr<device::PhoneWindow> window;
    int closes = 0;
};

TEST_F(ProgramWindowTest, AClickTapsTheKeyboardTypesAndEscapeGoesBack) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdlWindow(), &width, &height);
    // Cross-multiplying checks the 375:667 aspect without floating-point division.
    EXPECT_EQ(width * 667, height * 375) << "the phone's own aspect";

    // "Lab", backspace, then "b work" should leave "Lab work"; Return then commits the note and
    // empties the field.
    click(centerOf("#noteField"));
    text("Lab");
    key(SDLK_BACKSPACE);
    text("b work");
    key(SDLK_RETURN);
    frame();
    fixture.driver().expect("1 note");
    EXPECT_EQ(fixture.driver().findViewAs<ui::TextField>("#noteField")->text(), "");

    click(centerOf("Details"));
    frame();
    fixture.driver().expect("Last note: Lab work");
    // This first Escape goes back from the details screen, which the "1 note" check below
    // confirms.
    key(SDLK_ESCAPE);
    // Escape with no back button, Return with nothing edited: ignored, as a phone ignores them.
    key(SDLK_ESCAPE);
    key(SDLK_RETURN);
    frame();
    fixture.driver().expect("1 note");
    EXPECT_EQ(closes, 0);
}

TEST_F(ProgramWindowTest, ADragIsASwipeAndTheFrameIsTheRenderersAndClosingQuits) {
    // A drag is no tap: the field is not edited.
    mouse(SDL_MOUSEBUTTONDOWN, centerOf("#noteField"));
    // Released 120 points left of the press, so the window must treat it as a swipe rather than a
    // tap on the field.
    mouse(SDL_MOUSEBUTTONUP, {centerOf("#noteField").x - 120, centerOf("#noteField").y});
    frame();
    EXPECT_FALSE(fixture.device().window()->firstResponder());

    window->draw();
    // A scale-1 render has one pixel per point, so its pixels line up with the window surface's at
    // the same coordinates.
    auto expected = device::Renderer(1).render(*fixture.device().window());
    for (auto [x, y] : {std::pair{187, 10}, {187, 40}, {30, 300}, {187, 640}})
        EXPECT_EQ(shown(x, y), expected->pixelAt(x, y)) << x << "," << y;
    EXPECT_NE(shown(187, 40), shown(30, 300)) << "the bar and the screen beneath it differ";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_QUIT must reach the close callback exactly once per frame that handles it.
    push(quit);
    frame();
    EXPECT_EQ(closes, 1);
}

} // namespace
