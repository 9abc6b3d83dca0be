/*
 * Ties one SDL window to the device's window, the app lifecycle and the touch dispatcher. open
 * starts SDL video and creates the window, the renderer and a streaming texture. start installs
 * the SDL clipboard, launches and activates the app, and adds a display link whose tick drains SDL
 * events and redraws when needed. Events become touches, text input, tilt, rotation and lifecycle
 * transitions. redraw copies only changed pixels and the status bar strip into the texture before
 * presenting. quit stops the main run loop once, and the destructor undoes start's steps in
 * reverse order.
 */
#include "host/WindowSession.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "device/Clipboard.h"
#include "device/DeviceState.h"
#include "dispatch/RunLoop.h"

namespace device::detail {

namespace {

// Backs the device clipboard with the desktop's. text() gives none when SDL reports no text or
// returns a null string.
class SdlClipboard final : public Clipboard::Backend {
public:
    void setText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
    std::optional<std::string> text() const override {
        if (!SDL_HasClipboardText()) {
            return std::nullopt;
        }
        // SDL allocates the returned string; SDL_free releases it when this holder leaves scope.
        std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
        return text ? std::optional<std::string>(text.get()) : std::nullopt;
    }
};

// The only host keys forwarded as non-text keys; keypad Enter also counts as return, and every
// other key maps to none.
std::optional<Key> keyFor(SDL_Keycode code) {
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::returnKey;
    case SDLK_BACKSPACE:
        return Key::backspace;
    case SDLK_ESCAPE:
        return Key::escape;
    case SDLK_LEFT:
        return Key::left;
    case SDLK_RIGHT:
        return Key::right;
    default:
        return std::nullopt;
    }
}

// Each Alt+arrow press moves the tilt by a quarter, so four presses from 0 reach 1.
constexpr double tiltStep = 0.25;

} // namespace

foundation::Result<std::unique_ptr<WindowSession>> WindowSession::open(const DeviceOptions& options,
                                                                       std::shared_ptr<HostedApp> app) {
    // Video starts before the session is built; if it fails, nothing else is created.
    auto video = SdlVideo::start();
    if (!video) {
        return video.error();
    }
    auto session = std::make_unique<WindowSession>(std::move(*video), options, std::move(app));
    // If the window cannot be made, the partly built session is dropped here and its destructor
    // still runs.
    if (auto created = session->createWindow(); !created) {
        return created.error();
    }
    return session;
}

WindowSession::WindowSession(std::unique_ptr<SdlVideo> video, const DeviceOptions& options,
                             std::shared_ptr<HostedApp> app)
    : video_(std::move(video)),
      profile_(options.profile()),
      geometry_{profile_.size(Orientation::portrait), options.windowScale},
      window_(ui::Window::create(geometry_.screenSize, geometry_.scale)),
      dispatcher_(window_),
      lifecycle_(std::move(app)) {
    // The shared device state learns the profile here, before start launches the app.
    DeviceState::shared().setProfile(profile_);
    // The safe area starts from the profile in the session's initial orientation.
    window_->setWindowSafeAreaInsets(profile_.safeAreaInsets(orientation_));
}

WindowSession::~WindowSession() {
    // The display link is invalidated first so that it stops ticking. The app is then terminated,
    // and the clipboard backend is removed so the device clipboard no longer reaches this session.
    if (displayLink_) {
        displayLink_->invalidate();
    }
    lifecycle_.terminate();
    Clipboard::installBackend(nullptr);
    SDL_StopTextInput();
}

foundation::Result<void> WindowSession::createWindow() {
    const std::string title = "Vayuna — " + profile_.name;
    sdlWindow_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      geometry_.pixelWidth(), geometry_.pixelHeight(), SDL_WINDOW_SHOWN));
    if (!sdlWindow_) {
        return sdlError("Cannot open a window");
    }
    // The default renderer is tried first; the software renderer is the fallback when that fails.
    renderer_.reset(SDL_CreateRenderer(sdlWindow_.get(), -1, 0));
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(sdlWindow_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
        return sdlError("Cannot draw into the window");
    }
    return createTexture();
}

// The screen texture takes Cairo's pixels as they are: premultiplied ARGB in native 32-bit words.
foundation::Result<void> WindowSession::createTexture() {
    // The texture matches the window in pixels and is made again whenever a rotation resizes the
    // window.
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     geometry_.pixelWidth(), geometry_.pixelHeight()));
    if (!texture_) {
        return sdlError("Cannot make the screen texture");
    }
    // With blending off, uploaded pixels replace what is in the window rather than mixing with the
    // cleared background.
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    return {};
}

void WindowSession::start() {
    // Order: the clipboard and text input come first, then launch and activation, then the display
    // link. A first redraw shows the launched screen without waiting for a tick.
    Clipboard::installBackend(std::make_shared<SdlClipboard>());
    SDL_StartTextInput();
    lifecycle_.launch({window_, &profile_, orientation_});
    lifecycle_.becomeActive();
    displayLink_ = dispatch::DisplayLink::create([this](double) { tick(); });
    displayLink_->add();
    redraw();
}

void WindowSession::tick() {
    SDL_Event event;
    // Events drain until the queue is empty or one of them asks to quit. After a quit, no redraw
    // is made.
    while (!quitting_ && SDL_PollEvent(&event)) {
        handle(event);
    }
    if (quitting_) {
        return;
    }
    // A redraw also runs when the wanted bar differs from the one shown, even if the app drew
    // nothing: a new style, or the clock text changing.
    if (window_->needsFrame() || statusBar() != shownBar_) {
        redraw();
    }
}

void WindowSession::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return quit();
    case SDL_WINDOWEVENT:
        return handleWindowEvent(event.window);
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            // Layout is brought up to date before the press, so the dispatcher sees current
            // frames.
            window_->layoutIfNeeded();
            dispatcher_.mouseDown(geometry_.pointForPixel(event.button.x, event.button.y));
        }
        return;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            dispatcher_.mouseUp(geometry_.pointForPixel(event.button.x, event.button.y));
        }
        return;
    case SDL_MOUSEMOTION:
        return handleMouseMotion(event.motion);
    case SDL_KEYDOWN:
        return handleKey(event.key);
    case SDL_TEXTINPUT:
        // When a host shortcut consumed the key, SDL's text event for that key is dropped once and
        // the flag is cleared.
        if (std::exchange(swallowText_, false)) {
            return;
        }
        return lifecycle_.app().textInput(TextInputEvent::insert(event.text.text));
    case SDL_TEXTEDITING:
        return lifecycle_.app().textInput(TextInputEvent::marked(event.edit.text));
    default:
        return;
    }
}

void WindowSession::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return lifecycle_.becomeActive();
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Touches are cancelled before the app resigns active, so a held button cannot leave a
        // touch open.
        dispatcher_.cancelAllTouches();
        return lifecycle_.resignActive();
    case SDL_WINDOWEVENT_MINIMIZED:
        dispatcher_.cancelAllTouches();
        return lifecycle_.enterBackground();
    case SDL_WINDOWEVENT_RESTORED:
        lifecycle_.enterForeground();
        // After a restore the app becomes active again only if the window also has keyboard focus;
        // otherwise a later focus-gained event activates it.
        if (SDL_GetWindowFlags(sdlWindow_.get()) & SDL_WINDOW_INPUT_FOCUS) {
            lifecycle_.becomeActive();
        }
        return;
    case SDL_WINDOWEVENT_EXPOSED:
        // Exposure shows the existing texture again without asking the app to render.
        return present();
    case SDL_WINDOWEVENT_CLOSE:
        return quit();
    default:
        return;
    }
}

void WindowSession::handleMouseMotion(const SDL_MouseMotionEvent& event) {
    if (tiltFollowsMouse_) {
        // The mouse position maps linearly onto -1...1 on each axis: in a 780-pixel-wide window, x
        // 585 gives 2 * 585 / 780 - 1 = 0.5.
        setTilt({2.0 * event.x / geometry_.pixelWidth() - 1.0, 2.0 * event.y / geometry_.pixelHeight() - 1.0});
    }
    // Motion counts as a touch move only while the left button is held.
    if (event.state & SDL_BUTTON_LMASK) {
        dispatcher_.mouseMoved(geometry_.pointForPixel(event.x, event.y));
    }
}

void WindowSession::handleKey(const SDL_KeyboardEvent& event) {
    // The flag is reset on every key, so only the text of the latest consumed key is dropped.
    swallowText_ = false;
    if (handleHostKey(event)) {
        swallowText_ = true;
        return;
    }
    // Other modified keys that are not host shortcuts are not sent to the app as keys.
    if (event.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) {
        return;
    }
    if (auto key = keyFor(event.keysym.sym)) {
        lifecycle_.app().textInput(TextInputEvent::pressed(*key));
    }
}

// Ctrl and Alt combinations are the device's own buttons and sensors, never keyboard input.
bool WindowSession::handleHostKey(const SDL_KeyboardEvent& event) {
    const auto mod = event.keysym.mod;
    const auto sym = event.keysym.sym;
    // Ctrl is checked before Alt: with both held only the Ctrl table applies, and an unknown Ctrl
    // key returns false without trying Alt.
    if (mod & KMOD_CTRL) {
        switch (sym) {
        case SDLK_r:
            toggleOrientation();
            return true;
        case SDLK_h:
            toggleBackground();
            return true;
        case SDLK_t:
            tiltFollowsMouse_ = !tiltFollowsMouse_;
            return true;
        case SDLK_q:
            quit();
            return true;
        default:
            return false;
        }
    }
    if (mod & KMOD_ALT) {
        // Each step starts from the tilt the shared device state holds now; Alt+0 sets it back to
        // the zero offset.
        const gfx::Offset tilt = DeviceState::shared().tilt();
        switch (sym) {
        case SDLK_LEFT:
            setTilt({tilt.horizontal - tiltStep, tilt.vertical});
            return true;
        case SDLK_RIGHT:
            setTilt({tilt.horizontal + tiltStep, tilt.vertical});
            return true;
        case SDLK_UP:
            setTilt({tilt.horizontal, tilt.vertical - tiltStep});
            return true;
        case SDLK_DOWN:
            setTilt({tilt.horizontal, tilt.vertical + tiltStep});
            return true;
        case SDLK_0:
            setTilt({});
            return true;
        default:
            return false;
        }
    }
    return false;
}

// The device turns whatever the app says; the window turns only with the app's interface.
void WindowSession::toggleOrientation() {
    // Touches are cancelled and the device state is turned before the app is asked. If the app
    // declines, the window, texture and screenOrientation_ stay as they were, while the device
    // reports the new orientation.
    dispatcher_.cancelAllTouches();
    orientation_ = orientation_ == Orientation::portrait ? Orientation::landscape : Orientation::portrait;
    DeviceState::shared().setOrientation(orientation_);
    const gfx::Size size = profile_.size(orientation_);
    if (!lifecycle_.app().rotate({orientation_, size, profile_.safeAreaInsets(orientation_)})) {
        return;
    }
    screenOrientation_ = orientation_;
    geometry_.screenSize = size;
    // The window follows the turned screen: a landscape size of 844x390 points at scale 2 gives a
    // window of 1688x780 pixels.
    SDL_SetWindowSize(sdlWindow_.get(), geometry_.pixelWidth(), geometry_.pixelHeight());
    // If the texture cannot be made again, SDL's reason is printed and the session quits.
    if (auto made = createTexture(); !made) {
        std::fprintf(stderr, "%s\n", made.error()->localizedDescription().c_str());
        return quit();
    }
    // Forgetting the shown bar makes redraw compose the bar again on the new texture.
    shownBar_.reset();
    redraw();
}

void WindowSession::toggleBackground() {
    // A backgrounded app comes to the foreground and becomes active in one step; any other state
    // cancels touches and goes to the background.
    if (lifecycle_.state() == AppLifecycle::State::background) {
        lifecycle_.enterForeground();
        lifecycle_.becomeActive();
    } else {
        dispatcher_.cancelAllTouches();
        lifecycle_.enterBackground();
    }
}

void WindowSession::setTilt(gfx::Offset tilt) {
    DeviceState::shared().setTilt(tilt);
    // The app is told the tilt the shared state holds after setting it, not the value requested.
    lifecycle_.app().deviceTiltDidChange(DeviceState::shared().tilt());
}

// Only the changed rectangle travels to the texture; the texture keeps the rest from earlier frames. The
// status bar's strip is composed again when the app drew under it or the bar itself changed.
void WindowSession::redraw() {
    bool changed = false;
    // underBar starts as the strip of the last bar shown. It survives only if the app's new frame
    // touched that strip, because then the bar must be laid over fresh pixels.
    gfx::Rect underBar = shownBar_ ? gfx::Rect{{0, 0}, shownBar_->size} : gfx::Rect{};
    if (auto frame = window_->renderIfNeeded()) {
        frame_ = frame->image;
        // A frame whose pixel size does not match the window is kept in frame_, but nothing is
        // uploaded or presented this time.
        if (frame_.pixelWidth() != geometry_.pixelWidth() || frame_.pixelHeight() != geometry_.pixelHeight()) {
            return;
        }
        const PixelRect dirty = geometry_.pixelsCovering(frame->dirtyRect);
        if (!dirty.isEmpty()) {
            upload(frame_, dirty);
            changed = true;
        }
        if (!frame->dirtyRect.intersects(underBar)) {
            underBar = {};
        }
    } else {
        underBar = {};
    }
    auto bar = statusBar();
    if (bar != shownBar_ || (bar && !underBar.isEmpty())) {
        // When the bar disappears, its strip is restored from the app's frame alone. A bar that is
        // shown is composed over the current frame and uploaded over its strip.
        if (shownBar_ && !bar) {
            upload(frame_, geometry_.pixelsCovering({{0, 0}, shownBar_->size}));
        }
        // An empty frame_ means the app has not rendered yet, so there is nothing to compose the
        // bar over.
        if (bar && !frame_.isEmpty()) {
            upload(bar->strip(frame_), geometry_.pixelsCovering({{0, 0}, bar->size}));
        }
        shownBar_ = std::move(bar);
        changed = true;
    }
    if (changed) {
        present();
    }
}

std::optional<StatusBar> WindowSession::statusBar() const {
    const auto style = lifecycle_.app().statusBarStyle();
    // No style from the app means no bar, and make can still give none where the profile has no
    // top inset. screenOrientation_ is used so the bar follows the window's shape, not the
    // device's.
    return style ? StatusBar::make(profile_, screenOrientation_, *style) : std::nullopt;
}

// `image` starts at the screen's top left; `rect` is in window pixels of both.
void WindowSession::upload(const gfx::Image& image, const PixelRect& rect) {
    // Rects that run past the image are skipped, since a frame of the wrong size may still be
    // held.
    if (rect.isEmpty() || rect.x + rect.width > image.pixelWidth() || rect.y + rect.height > image.pixelHeight()) {
        return;
    }
    const SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
    const auto pixels = image.pixels();
    // The offset counts 32-bit pixels: row 10, column 4 of a 780-wide image gives 10 * 780 + 4 =
    // 7804. The pitch is a full image row, so SDL reads only the rect's columns from each row.
    const auto offset = static_cast<std::size_t>(rect.y) * static_cast<std::size_t>(image.pixelWidth()) +
                        static_cast<std::size_t>(rect.x);
    SDL_UpdateTexture(texture_.get(), &area, pixels.data() + offset,
                      image.pixelWidth() * static_cast<int>(sizeof(std::uint32_t)));
}

void WindowSession::present() {
    // The whole texture, which keeps every earlier upload, is copied to the whole window each
    // time.
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
}

void WindowSession::quit() {
    // exchange makes quit act only once: a second close or Ctrl+Q finds quitting_ already set and
    // returns.
    if (std::exchange(quitting_, true)) {
        return;
    }
    dispatcher_.cancelAllTouches();
    dispatch::RunLoop::main().stop();
}

} // namespace device::detail
