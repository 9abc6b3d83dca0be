/*
 * Tests the mapping between window pixels and points, and runs the real `WindowHost` on SDL's
 * offscreen video driver. Each host test pushes SDL events from its started handler and ends with
 * `SDL_QUIT`, after which `run` returns 0 and the recorded effects are checked. The effects are
 * touches in points, text input, the application's lifecycle calls, the clipboard, and Ctrl+R
 * rotation gated by the root controller's supported orientations.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "DemoScene.h"
#include "device/Clipboard.h"
#include "device/DeviceState.h"
#include "dispatch/Queue.h"
#include "host/ApplicationHost.h"
#include "host/WindowGeometry.h"
#include "host/WindowHost.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"

namespace {

TEST(WindowGeometry, MapsWindowPixelsToPointsAndBack) {
    // At scale 2, 375 points are 750 pixels, and pixel (201, 401) maps to point (100.5, 200.5).
    const device::WindowGeometry twice{{375, 667}, 2};
    EXPECT_EQ(twice.pixelWidth(), 750);
    EXPECT_EQ(twice.pointForPixel(200, 400), (gfx::Point{100, 200}));
    EXPECT_EQ(twice.pointForPixel(201, 401), (gfx::Point{100.5, 200.5}));
    EXPECT_EQ((device::WindowGeometry{{375, 667}, 1}.pointForPixel(200, 400)), (gfx::Point{200, 400}));
    // Dirty rectangles grow to whole pixels and stay inside the window.
    EXPECT_EQ(twice.pixelsCovering({10.25, 20, 5, 5}), (device::PixelRect{20, 40, 11, 10}));
    // The rectangle starts at 740, 1320 and is clipped to the 750×1334 window, leaving 10 by 14.
    EXPECT_EQ(twice.pixelsCovering({370, 660, 20, 20}), (device::PixelRect{740, 1320, 10, 14}));
    // x = 400 points is 800 pixels, past the window's right edge, so nothing is covered.
    EXPECT_TRUE(twice.pixelsCovering({400, 0, 5, 5}).isEmpty());
}

// Records where fingers come down, in window points.
class TouchRecorder final : public ui::View {
public:
    void touchesBegan(const ui::TouchSet& touches, const ui::TouchEvent&) override {
        for (const auto& touch : touches) {
            downs.push_back(touch.locationInWindow());
        }
    }
    std::vector<gfx::Point> downs;
};

// Fills the button fields for both press and release. SDL copies the event when it is pushed, so a
// local is enough.
void push(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// The real window host on SDL's offscreen video driver: no display needed.
TEST(WindowHost, AClickOnADoubleSizeWindowTouchesHalfwayInPoints) {
#if defined(__SANITIZE_ADDRESS__)
    // FIXME: SDL's video drivers keep allocations the leak checker cannot attribute (no frame pointers).
    GTEST_SKIP() << "runs in the default build only";
#endif
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto recorder = std::make_shared<TouchRecorder>();
    // The app records its typed text and lifecycle calls for the checks after `run`.
    auto app = device_test::RecordingApp::create(recorder);
    device::DeviceOptions options;
    options.deviceName = "phone-small";
    options.windowScale = 2;
    device::WindowHost host(options);
    // The events are queued once the host has started. Because quit is pushed last, every earlier
    // event is handled before `run` returns.
    host.setStartedHandler([] {
        device::Clipboard::setText("copied");
        // Pixel (200, 400) in the double-size window is point (100, 200), the one position the
        // recorder expects.
        push(SDL_MOUSEBUTTONDOWN, 200, 400);
        push(SDL_MOUSEBUTTONUP, 200, 400);
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        // `snprintf` copies the UTF-8 bytes into SDL's fixed text buffer and always terminates it.
        std::snprintf(text.text.text, sizeof text.text.text, "%s", "ü");
        SDL_PushEvent(&text);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    ASSERT_EQ(host.run(app), 0);
    EXPECT_EQ(recorder->downs, (std::vector<gfx::Point>{{100, 200}}));
    EXPECT_EQ(app->typed, (std::vector<device::TextInputEvent>{device::TextInputEvent::insert("ü")}));
    EXPECT_EQ(app->calls.front(), "launch");
    EXPECT_EQ(app->calls.back(), "willTerminate");
    EXPECT_EQ(app->window()->scale(), 2.0);
    // Text set during the run is no longer visible after `run` returns.
    EXPECT_EQ(device::Clipboard::text(), std::nullopt) << "the host gives the clipboard back to the process store";
}

class TurnableRoot final : public ui::ViewController {
public:
    static std::shared_ptr<TurnableRoot> create(const ui::Coder&) {
        return std::shared_ptr<TurnableRoot>(new TurnableRoot());
    }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        // `turns` is static so the test can allow landscape in the middle of a run; until then
        // only portrait is accepted.
        return turns ? ui::InterfaceOrientationMask::allButUpsideDown() : ui::InterfaceOrientationMask::portrait();
    }
    inline static bool turns = false;

private:
    TurnableRoot() = default;
};

void pushKey(SDL_Keycode key, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

// Ctrl+R turns the window only with the app's interface; the status bar is drawn either way.
TEST(WindowHost, TurnsTheWindowOnlyWhenTheApplicationAcceptsTheRotation) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "runs in the default build only";
#endif
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ui::Storyboard::registerStoryboard("Main", "root", {{"root", ui::Scene::of<TurnableRoot>()}});
    device::DeviceOptions options;
    options.deviceName = "phone-small";
    device::WindowHost host(options);
    std::vector<gfx::Size> sizes;
    bool heldInLandscape = false;
    // The first Ctrl+R is refused while only portrait is allowed. After 0.1 seconds the test
    // records the device orientation and the window size, allows turning, and presses Ctrl+R
    // twice. After another 0.1 seconds it records the size again and quits.
    host.setStartedHandler([&] {
        pushKey(SDLK_r, KMOD_LCTRL);
        dispatch::main().asyncAfter(0.1, [&] {
            heldInLandscape = device::DeviceState::shared().orientation() == device::Orientation::landscape;
            sizes.push_back(ui::Application::shared().window()->size());
            TurnableRoot::turns = true;
            pushKey(SDLK_r, KMOD_LCTRL);
            pushKey(SDLK_r, KMOD_LCTRL);
            dispatch::main().asyncAfter(0.1, [&] {
                sizes.push_back(ui::Application::shared().window()->size());
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            });
        });
    });
    ASSERT_EQ(host.run(std::make_shared<device::ApplicationHost>(nullptr)), 0);
    // The shared application and the screen orientation are reset so later tests start in
    // portrait.
    ui::Application::shared().reset();
    ui::Screen::main().setOrientation(ui::InterfaceOrientation::portrait);
    // Refused: still portrait. Then the device, held in landscape, turns back to portrait (nothing to
    // do) and to landscape again, which the root now accepts.
    EXPECT_TRUE(heldInLandscape);
    EXPECT_EQ(sizes, (std::vector<gfx::Size>{{375, 667}, {667, 375}}));
}

} // namespace
