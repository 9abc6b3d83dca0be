#pragma once

#include <optional>
#include <vector>

#include "dispatch/TestDriver.h"
#include "graphics/Point.h"
#include "ui/EventDispatcher.h"
#include "ui/Forward.h"

namespace ui {

/// Scripted fingers for tests: taps, drags and swipes through an event dispatcher, with the time between
/// steps passed on the test driver's virtual clock (so the run loop runs in between, as it would).
///
/// Locations are window points. Each call ends with the finger's last event delivered and nothing run
/// after it: what the run loop does next (a recognizer's reset, say) is the test's to trigger with
/// `driver.runPending()` or `advance`. One finger at a time.
///
///     SyntheticTouches touches(dispatcher, driver);
///     touches.tap({40, 40});
///     touches.drag({10, 100}, {210, 100}, {.duration = 0.2, .steps = 10});
class SyntheticTouches {
public:
    /// How a drag moves: over `duration` seconds in `steps` equal moves (at least one), then (with
    /// `lift`) lifts at the last point without waiting, as a flick does.
    struct DragOptions {
        double duration = 0.25;
        int steps = 10;
        bool lift = true;
    };

    SyntheticTouches(EventDispatcher& dispatcher, dispatch::TestDriver& driver)
        : dispatcher_(dispatcher), driver_(driver) {}

    /// Down and up at `location`, `holdSeconds` apart.
    void tap(gfx::Point location, double holdSeconds = 0.05);
    /// A tap at the middle of `view`'s bounds.
    void tap(const View& view, double holdSeconds = 0.05);
    /// Down at `from`, moves to `to` in straight equal steps, then up (see `DragOptions`).
    void drag(gfx::Point from, gfx::Point to, DragOptions options);
    void drag(gfx::Point from, gfx::Point to) { drag(from, to, DragOptions{}); }
    /// Down at the first point, through each later one in turn (each leg `legSeconds` in `stepsPerLeg`
    /// moves), then up at the last.
    void swipe(const std::vector<gfx::Point>& points, double legSeconds = 0.1, int stepsPerLeg = 5);

    /// The finer steps, for sequences the ones above do not make.
    void touchDown(gfx::Point location);
    /// Waits `afterSeconds`, then moves the finger to `location`.
    void moveTo(gfx::Point location, double afterSeconds = 1.0 / 60.0);
    /// Waits `afterSeconds`, then lifts the finger where it is.
    void touchUp(double afterSeconds = 0.0);
    /// Waits `afterSeconds`, then cancels the finger.
    void cancel(double afterSeconds = 0.0);
    /// Whether the finger is down.
    bool isDown() const { return touch_.has_value(); }

private:
    void wait(double seconds);
    void moveInSteps(gfx::Point to, double duration, int steps);

    EventDispatcher& dispatcher_;
    dispatch::TestDriver& driver_;
    std::optional<Touch::Id> touch_;
    gfx::Point location_;
};

} // namespace ui
