/*
 * Keeps one scheduled main-run-loop entry per frame on a fixed grid of 1/60 s steps counted from
 * add(). Each tick schedules the next frame before it calls back. Pause, resume and invalidate
 * cancel or recreate that entry through its id in scheduledId_.
 */
#include "dispatch/DisplayLink.h"

#include <cmath>
#include <utility>

#include "dispatch/EventQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"

namespace dispatch {
namespace {

void requireDisplayLinksOnMain() {
    if (!RunLoop::main().isCurrent()) {
        foundation::fatalError("Display links are used on the main thread only.");
    }
}

} // namespace

std::shared_ptr<DisplayLink> DisplayLink::create(Callback callback) {
    requireDisplayLinksOnMain();
    if (!callback) {
        foundation::fatalError("A display link needs a callback.");
    }
    return std::make_shared<DisplayLink>(CreateKey{}, std::move(callback));
}

DisplayLink::DisplayLink(CreateKey, Callback callback) : callback_(std::move(callback)) {}

DisplayLink::~DisplayLink() = default;

// Frame times are computed from the start, never accumulated, so they do not drift.
double DisplayLink::frameTime(std::int64_t frame) const {
    // With start_ at 100.0, frame 3 falls due at 100.05.
    return start_ + static_cast<double>(frame) / framesPerSecond;
}

double DisplayLink::targetTimestamp() const {
    return frameTime(nextFrame_);
}

void DisplayLink::add() {
    requireDisplayLinksOnMain();
    if (added_ || !valid_) {
        return;
    }
    added_ = true;
    start_ = foundation::Clock::current().now();
    if (!paused_) {
        scheduleNextFrameAfter(start_);
    }
}

void DisplayLink::scheduleNextFrameAfter(double now) {
    // Gives the first grid frame after `now`: with start_ 100.0 and now 100.09, floor(5.4) + 1 =
    // 6, so frames 4 and 5, missed while the loop was busy, are skipped.
    auto frame = static_cast<std::int64_t>(std::floor((now - start_) * framesPerSecond)) + 1;
    frame = std::max<std::int64_t>(frame, nextFrame_);
    // Rounding can put the computed frame at or before `now`; never schedule a frame in the past.
    while (frameTime(frame) <= now) {
        ++frame;
    }
    nextFrame_ = frame;
    scheduledId_ =
        RunLoop::main().schedule(frameTime(frame), [self = shared_from_this(), frame] { self->tick(frame); });
}

void DisplayLink::tick(std::int64_t frame) {
    // The entry that called this has already run, so its id is cleared; a tick that arrives after
    // a pause or invalidate does nothing.
    scheduledId_ = 0;
    if (!valid_ || paused_) {
        return;
    }
    const double timestamp = frameTime(frame);
    timestamp_ = timestamp;
    nextFrame_ = frame + 1;
    // Scheduled before the callback runs, so a pause or invalidate from inside the callback
    // cancels this new entry.
    scheduleNextFrameAfter(foundation::Clock::current().now());
    // A copy, so the callback survives an invalidate() from inside itself.
    auto callback = callback_;
    detail::runGuarded([&] { callback(timestamp); });
}

void DisplayLink::setPaused(bool paused) {
    requireDisplayLinksOnMain();
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (!added_ || !valid_) {
        return;
    }
    if (paused) {
        RunLoop::main().cancel(std::exchange(scheduledId_, 0));
    } else {
        scheduleNextFrameAfter(foundation::Clock::current().now());
    }
}

void DisplayLink::invalidate() {
    requireDisplayLinksOnMain();
    if (!valid_) {
        return;
    }
    valid_ = false;
    // Moving the callback into a local releases it and its captures when this function returns,
    // not when the last reference to the link goes.
    auto callback = std::move(callback_);
    RunLoop::main().cancel(std::exchange(scheduledId_, 0));
}

} // namespace dispatch
