#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/Clock.h"
#include "graphics/Point.h"
#include "ui/Forward.h"
#include "ui/Touch.h"

namespace ui {

namespace detail {
class TouchSequence;
}

/// Turns pointer input of a window into touches and delivers them: the window host feeds it mouse
/// events (the mouse as one finger), tests feed it through `SyntheticTouches`.
///
/// A finger that comes down is hit-tested in the window (`View::hitTest`); the recognizers of the hit
/// view and of its ancestors (nearest first) see each of its events before the hit view's responder
/// does (see `GestureRecognizer` for how they take touches away). The finger keeps its hit view until
/// it lifts, wherever it moves. A finger that hits nothing is still followed, but nobody hears of it.
/// Locations are in window points; timestamps are process-clock seconds. Holds the window weakly; while
/// a finger is down its hit view and recognizers are kept alive. Main thread only.
class EventDispatcher {
public:
    /// Two touches are one double tap when the first was a tap (it lifted within `tapMovement` points of
    /// where it came down) and the second comes down within `multipleTapInterval` seconds of that lift and
    /// within `tapSlop` points of it.
    static constexpr double multipleTapInterval = 0.35;
    static constexpr double tapMovement = 10.0;
    static constexpr double tapSlop = 45.0;

    explicit EventDispatcher(std::weak_ptr<Window> window);
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// The mouse's button went down: a finger comes down. Ignored while the mouse's finger is down.
    void mouseDown(gfx::Point location, double timestamp = foundation::Clock::current().now());
    /// The mouse moved; it only matters while the button is down (a drag).
    void mouseMoved(gfx::Point location, double timestamp = foundation::Clock::current().now());
    /// The mouse's button went up: the finger lifts.
    void mouseUp(gfx::Point location, double timestamp = foundation::Clock::current().now());

    /// A new finger at `location`; returns its id for the later calls.
    Touch::Id beginTouch(gfx::Point location, double timestamp = foundation::Clock::current().now());
    /// Moves a finger that is down; an unknown id does nothing.
    void moveTouch(Touch::Id id, gfx::Point location, double timestamp = foundation::Clock::current().now());
    /// Lifts a finger at `location`; an unknown id does nothing.
    void endTouch(Touch::Id id, gfx::Point location, double timestamp = foundation::Clock::current().now());
    /// Takes a finger away (the system interrupted it): every handler gets `cancelled`.
    void cancelTouch(Touch::Id id, double timestamp = foundation::Clock::current().now());
    /// Cancels every finger that is down (the window lost the pointer).
    void cancelAllTouches(double timestamp = foundation::Clock::current().now());

    /// How many fingers are down.
    std::size_t activeTouchCount() const { return sequences_.size(); }
    /// The latest snapshot of a finger that is down.
    std::optional<Touch> touch(Touch::Id id) const;

private:
    std::shared_ptr<detail::TouchSequence> sequence(Touch::Id id) const;
    void deliver(const std::shared_ptr<detail::TouchSequence>& sequence, const Touch& touch);
    int tapCountFor(gfx::Point location, double timestamp);
    void finish(Touch::Id id, const Touch& lifted, gfx::Point start);

    std::weak_ptr<Window> window_;
    std::vector<std::shared_ptr<detail::TouchSequence>> sequences_;
    std::optional<Touch::Id> mouseTouch_;
    struct LastTap {
        gfx::Point location;
        double timestamp = 0.0;
        int count = 0;
    };
    std::optional<LastTap> lastTap_;
};

} // namespace ui
