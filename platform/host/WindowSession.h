#pragma once

#include <memory>
#include <optional>

#include "device/DeviceOptions.h"
#include "dispatch/DisplayLink.h"
#include "host/AppLifecycle.h"
#include "host/SdlHandles.h"
#include "host/StatusBar.h"
#include "host/WindowGeometry.h"
#include "ui/EventDispatcher.h"
#include "ui/Window.h"

namespace device::detail {

/// One run of the window host: the SDL window, renderer and screen texture, the app's window and its
/// event dispatcher, polled and redrawn on display-link ticks of the main run loop. Owns all of them;
/// made by `WindowHost::run`. Main thread only.
class WindowSession {
public:
    /// Opens the window for `options`' profile; the error says why SDL could not.
    static foundation::Result<std::unique_ptr<WindowSession>> open(const DeviceOptions& options,
                                                                   std::shared_ptr<HostedApp> app);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    /// Launches the app, makes it active and starts the frame ticks.
    void start();
    /// Handles every waiting SDL event, then redraws if the app's window changed. Stops the main run
    /// loop when the window was closed.
    void tick();

    WindowSession(std::unique_ptr<SdlVideo> video, const DeviceOptions& options, std::shared_ptr<HostedApp> app);

private:
    foundation::Result<void> createWindow();
    foundation::Result<void> createTexture();
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    bool handleHostKey(const SDL_KeyboardEvent& event);
    void handleMouseMotion(const SDL_MouseMotionEvent& event);
    void toggleOrientation();
    void toggleBackground();
    void setTilt(gfx::Offset tilt);
    void redraw();
    std::optional<StatusBar> statusBar() const;
    void upload(const gfx::Image& image, const PixelRect& rect);
    void present();
    void quit();

    std::unique_ptr<SdlVideo> video_;
    const DeviceProfile& profile_;
    /// How the device is held, and how the screen shows the app (they differ when it refused to turn).
    Orientation orientation_ = Orientation::portrait;
    Orientation screenOrientation_ = Orientation::portrait;
    WindowGeometry geometry_;
    SdlWindowHandle sdlWindow_;
    SdlRendererHandle renderer_;
    SdlTextureHandle texture_;
    std::shared_ptr<ui::Window> window_;
    ui::EventDispatcher dispatcher_;
    AppLifecycle lifecycle_;
    std::shared_ptr<dispatch::DisplayLink> displayLink_;
    /// The app's last frame, under the status bar.
    gfx::Image frame_;
    std::optional<StatusBar> shownBar_;
    bool tiltFollowsMouse_ = false;
    bool swallowText_ = false;
    bool quitting_ = false;
};

} // namespace device::detail
