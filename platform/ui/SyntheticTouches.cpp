/*
 * Drives one scripted finger through the event dispatcher. It keeps the active touch id and the
 * finger's last location, so later moves, lifts and cancels address the same touch. Each timed
 * step first advances the test driver's clock by its delay, then delivers its event stamped with
 * the driver's time. tap, drag and swipe are built from touchDown, moveTo and touchUp in that
 * order.
 */
#include "ui/SyntheticTouches.h"

#include <algorithm>

#include "foundation/Console.h"
#include "ui/View.h"

namespace ui {

void SyntheticTouches::wait(double seconds) {
    // Zero or negative delays leave the clock where it is.
    if (seconds > 0.0) {
        driver_.advance(seconds);
    }
}

void SyntheticTouches::touchDown(gfx::Point location) {
    // A second touchDown while a finger is down stops the program instead of starting another
    // touch.
    if (touch_) {
        foundation::fatalError("A synthetic finger came down while the previous one was still down.");
    }
    location_ = location;
    touch_ = dispatcher_.beginTouch(location, driver_.now());
}

void SyntheticTouches::moveTo(gfx::Point location, double afterSeconds) {
    wait(afterSeconds);
    // With no finger down the delay still passes but no event is sent.
    if (touch_) {
        location_ = location;
        dispatcher_.moveTouch(*touch_, location, driver_.now());
    }
}

void SyntheticTouches::touchUp(double afterSeconds) {
    wait(afterSeconds);
    if (auto id = touch_) {
        // The id is cleared before endTouch, so code run during delivery already sees the finger
        // as up.
        touch_.reset();
        dispatcher_.endTouch(*id, location_, driver_.now());
    }
}

void SyntheticTouches::cancel(double afterSeconds) {
    wait(afterSeconds);
    if (auto id = touch_) {
        touch_.reset();
        dispatcher_.cancelTouch(*id, driver_.now());
    }
}

void SyntheticTouches::tap(gfx::Point location, double holdSeconds) {
    touchDown(location);
    touchUp(holdSeconds);
}

void SyntheticTouches::tap(const View& view, double holdSeconds) {
    const gfx::Rect bounds = view.bounds();
    tap(view.convertTo(gfx::Point{bounds.midX(), bounds.midY()}, nullptr), holdSeconds);
}

void SyntheticTouches::moveInSteps(gfx::Point to, double duration, int steps) {
    // A step count below one becomes a single move straight to the target.
    steps = std::max(steps, 1);
    const gfx::Point from = location_;
    for (int step = 1; step <= steps; ++step) {
        // Each step lands `step / steps` of the way from where the finger started: from x 10 to x
        // 210 in 10 steps, step 3 is at x 70, and each step waits `duration / steps` seconds.
        const double fraction = static_cast<double>(step) / steps;
        moveTo({from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction}, duration / steps);
    }
}

void SyntheticTouches::drag(gfx::Point from, gfx::Point to, DragOptions options) {
    touchDown(from);
    moveInSteps(to, options.duration, options.steps);
    if (options.lift) {
        touchUp();
    }
}

void SyntheticTouches::swipe(const std::vector<gfx::Point>& points, double legSeconds, int stepsPerLeg) {
    // An empty list sends nothing; a single point gives a down and an immediate up with no moves.
    if (points.empty()) {
        return;
    }
    touchDown(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        moveInSteps(points[i], legSeconds, stepsPerLeg);
    }
    touchUp();
}

} // namespace ui
