/*
 * Runs a hosted app on a virtual clock with synthetic input. The constructor builds a portrait
 * window, a dispatcher, a touch synthesizer and a lifecycle around a test driver. Each script
 * command becomes a touch, a text event, a lifecycle step, a rotation, a tilt or a snapshot. After
 * every command, pending main-queue work runs. Snapshots render the window when needed and can add
 * a status bar on top.
 */
#include "host/HeadlessDevice.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "device/DeviceState.h"
#include "dispatch/Queue.h"
#include "host/StatusBar.h"

namespace device {

namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// A finger's moves come at the display's rate, at least one.
int stepsFor(double duration) {
    // Uses 60 steps per second, rounded: 0.25 s gives 15 steps, while 0.004 s rounds to 0 and
    // becomes 1.
    return std::max(1, static_cast<int>(std::lround(duration * 60.0)));
}

foundation::ErrorPtr writeError(const std::filesystem::path& file) {
    return foundation::SimpleError::make("device.snapshot", 1, "Cannot write the snapshot " + file.string() + ".");
}

} // namespace

// Members initialise in declaration order: the driver, with its virtual clock, comes first, then
// the window, which the dispatcher and touches use. profile_ is a reference, so the profile must
// outlive the device.
HeadlessDevice::HeadlessDevice(const DeviceProfile& profile, std::shared_ptr<HostedApp> app)
    : profile_(profile),
      window_(ui::Window::create(profile.size(Orientation::portrait), profile.scale)),
      dispatcher_(window_),
      touches_(dispatcher_, driver_),
      lifecycle_(std::move(app)) {
    DeviceState::shared().setProfile(profile);
    window_->setWindowSafeAreaInsets(profile.safeAreaInsets(Orientation::portrait));
}

HeadlessDevice::~HeadlessDevice() {
    // Ends a still-running app while the driver and window still exist, since the destructor body
    // runs before members are destroyed.
    terminate();
}

void HeadlessDevice::start(double settle) {
    // Work queued during launch runs before didBecomeActive. The settle time then lets launch
    // animations and timers advance.
    lifecycle_.launch({window_, &profile_, orientation_});
    driver_.runPending();
    lifecycle_.becomeActive();
    driver_.advance(settle);
}

void HeadlessDevice::terminate() {
    if (lifecycle_.isRunning()) {
        lifecycle_.terminate();
        // Runs whatever the termination calls queued on the main queue.
        driver_.runPending();
    }
}

foundation::Result<void> HeadlessDevice::perform(const Script::Command& command) {
    // Stays successful unless the snapshot handler replaces it.
    foundation::Result<void> result;
    std::visit(Overloaded{
                   [&](const Script::Tap& tap) { this->tap(tap.location); },
                   [&](const Script::Drag& drag) { this->drag(drag.from, drag.to, drag.duration); },
                   [&](const Script::Swipe& swipe) { this->swipe(swipe.direction, swipe.duration); },
                   [&](const Script::Type& type) { lifecycle_.app().textInput(TextInputEvent::insert(type.text)); },
                   [&](const Script::Press& press) { lifecycle_.app().textInput(TextInputEvent::pressed(press.key)); },
                   [&](const Script::Wait& wait) { this->wait(wait.seconds); },
                   [&](const Script::Rotate& rotate) { this->rotate(rotate.orientation); },
                   [&](const Script::Background&) { lifecycle_.enterBackground(); },
                   [&](const Script::Foreground&) {
                       // Foregrounding leaves the app inactive, so it is then made active,
                       // completing the return.
                       lifecycle_.enterForeground();
                       lifecycle_.becomeActive();
                   },
                   [&](const Script::Tilt& tilt) { this->tilt(tilt.tilt); },
                   [&](const Script::Snapshot& snapshot) { result = writeSnapshot(snapshot.file); },
               },
               command);
    // Main-queue work the command caused runs before the result returns, so the next command sees
    // its effects.
    driver_.runPending();
    return result;
}

foundation::Result<void> HeadlessDevice::play(const Script& script) {
    for (const auto& step : script.steps()) {
        // The message is the source name, the line and the reason, e.g. "demo.txt:7: Cannot write
        // the snapshot out.png.", and the error code is that line.
        auto done = perform(step.command);
        if (!done) {
            return foundation::SimpleError::make(
                "device.script", step.line,
                script.sourceName() + ":" + std::to_string(step.line) + ": " + done.error()->localizedDescription());
        }
    }
    return {};
}

// Hit testing reads model geometry, so pending layout is applied before a finger comes down.
// Background work (a forecast fetch, a geocoding) takes real time, which the virtual clock does not
// pass: a wait gives it that time first, then lets the virtual seconds pass, then settles again.
void HeadlessDevice::finishBackgroundWork() {
    // Each round waits in real time, up to backgroundWorkSeconds, for the pool to drain, then runs
    // what the pool queued. A timeout is not reported. Another round follows only if that
    // main-queue work ran and pool work is still in flight.
    do {
        (void)driver_.runUntil([] { return dispatch::globalWorkInFlight() == 0; }, backgroundWorkSeconds);
    } while (driver_.runPending() > 0 && dispatch::globalWorkInFlight() > 0);
}

void HeadlessDevice::wait(double seconds) {
    finishBackgroundWork();
    driver_.advance(seconds);
    finishBackgroundWork();
}

void HeadlessDevice::tap(gfx::Point location) {
    window_->layoutIfNeeded();
    touches_.tap(location);
}

void HeadlessDevice::drag(gfx::Point from, gfx::Point to, double duration) {
    window_->layoutIfNeeded();
    touches_.drag(from, to, {.duration = duration, .steps = stepsFor(duration), .lift = true});
}

// Swipes cross the middle of the screen over three fifths of it, the way a thumb flicks a page.
void HeadlessDevice::swipe(Script::Direction direction, double duration) {
    const gfx::Size size = window_->size();
    // On a 390×844 window the middle is (195, 422), and a left swipe runs from x 312 to x 78 at y
    // 422.
    const gfx::Point middle{size.width / 2, size.height / 2};
    const double dx = size.width * 0.3;
    const double dy = size.height * 0.3;
    switch (direction) {
    case Script::Direction::left:
        return drag({middle.x + dx, middle.y}, {middle.x - dx, middle.y}, duration);
    case Script::Direction::right:
        return drag({middle.x - dx, middle.y}, {middle.x + dx, middle.y}, duration);
    case Script::Direction::up:
        return drag({middle.x, middle.y + dy}, {middle.x, middle.y - dy}, duration);
    case Script::Direction::down:
        return drag({middle.x, middle.y - dy}, {middle.x, middle.y + dy}, duration);
    }
}

void HeadlessDevice::rotate(Orientation orientation) {
    if (orientation == orientation_) {
        return;
    }
    // Any touch in progress is cancelled before the window changes size.
    dispatcher_.cancelAllTouches();
    orientation_ = orientation;
    // The device state follows the held orientation even when the app refuses to turn. Only
    // screenOrientation_ records the refusal, and the status bar is laid out from it.
    DeviceState::shared().setOrientation(orientation);
    if (lifecycle_.app().rotate({orientation, profile_.size(orientation), profile_.safeAreaInsets(orientation)})) {
        screenOrientation_ = orientation;
    }
}

void HeadlessDevice::tilt(gfx::Offset tilt) {
    DeviceState::shared().setTilt(tilt);
    // The app receives the tilt as the device state holds it after setTilt, not the raw argument.
    lifecycle_.app().deviceTiltDidChange(DeviceState::shared().tilt());
}

gfx::Image HeadlessDevice::snapshot() {
    // Without a new frame, the last rendered one is reused; before the first frame, lastFrame_ is
    // default-constructed.
    if (auto frame = window_->renderIfNeeded()) {
        lastFrame_ = frame->image;
    }
    const auto style = lifecycle_.app().statusBarStyle();
    // No style, or no bar for this profile and orientation, leaves the frame unchanged.
    const auto bar = style ? StatusBar::make(profile_, screenOrientation_, *style) : std::nullopt;
    return bar ? bar->drawnOver(lastFrame_) : lastFrame_;
}

foundation::Result<void> HeadlessDevice::writeSnapshot(const std::filesystem::path& file) {
    // Having no PNG data is error code 2, while failing to open or finish the file is code 1.
    auto png = snapshot().pngData();
    if (!png) {
        return foundation::SimpleError::make("device.snapshot", 2, "The screen has nothing to show yet.");
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        return writeError(file);
    }
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // The stream is checked after closing, so errors from flushing buffered data are caught as
    // well as write errors.
    out.close();
    if (!out) {
        return writeError(file);
    }
    return {};
}

} // namespace device
