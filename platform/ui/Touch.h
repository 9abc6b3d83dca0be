#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Point.h"
#include "ui/Forward.h"

namespace ui {

/// Where a touch is in its life. `stationary` is a touch that is down but did not move in an event
/// that moved another touch.
enum class TouchPhase { began, moved, stationary, ended, cancelled };

/// One finger on the screen at one moment: a small value. The event dispatcher makes a new snapshot for
/// every event of the finger; all snapshots of one finger share its `id`, its hit view and its window.
/// The hit view and the window are held weakly: a touch does not keep them alive.
class Touch final {
public:
    using Id = std::uint64_t;

    /// A finger that just came down at `windowLocation` (window space) on `view`.
    static Touch began(Id id, gfx::Point windowLocation, double timestamp, std::weak_ptr<View> view,
                       std::weak_ptr<Window> window, int tapCount = 1);
    /// The same finger moved to `windowLocation` at `timestamp` (phase `moved`).
    Touch movedTo(gfx::Point windowLocation, double timestamp) const;
    /// The same finger lifted at `windowLocation` (phase `ended`).
    Touch endedAt(gfx::Point windowLocation, double timestamp) const;
    /// The same finger, taken away by the system (phase `cancelled`), where it last was.
    Touch cancelledAt(double timestamp) const;

    /// Names the finger from its first snapshot to its last.
    Id id() const { return id_; }
    TouchPhase phase() const { return phase_; }
    /// Seconds since 1970 on the process clock.
    double timestamp() const { return timestamp_; }
    /// How many taps in quick succession at about this place this finger is (1 for a single tap).
    int tapCount() const { return tapCount_; }
    /// The view hit when the finger came down; it keeps the touch even when the finger leaves it.
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }

    /// The position in window space.
    gfx::Point locationInWindow() const { return location_; }
    /// The position in the previous snapshot (for the first one: where it came down), window space.
    gfx::Point previousLocationInWindow() const { return previousLocation_; }
    /// The position in `view`'s own space; null means window space.
    gfx::Point location(const View* view) const;
    /// The previous position in `view`'s own space; null means window space.
    gfx::Point previousLocation(const View* view) const;

private:
    Touch() = default;

    Id id_ = 0;
    TouchPhase phase_ = TouchPhase::began;
    gfx::Point location_;
    gfx::Point previousLocation_;
    double timestamp_ = 0.0;
    int tapCount_ = 1;
    std::weak_ptr<View> view_;
    std::weak_ptr<Window> window_;
};

/// The touches of one event that concern a handler (the platform passes a set).
using TouchSet = std::vector<Touch>;

} // namespace ui
