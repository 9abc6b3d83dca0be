/*
 * Builds touches as immutable snapshots. Each phase change copies the touch, sets the new window
 * location and timestamp, and moves the old location into `previousLocation_`. Locations are
 * stored in window coordinates and converted to a view's coordinates only when asked.
 */
#include "ui/Touch.h"

#include "ui/View.h"

namespace ui {

Touch Touch::began(Id id, gfx::Point windowLocation, double timestamp, std::weak_ptr<View> view,
                   std::weak_ptr<Window> window, int tapCount) {
    Touch touch;
    touch.id_ = id;
    touch.location_ = windowLocation;
    // At touch-down the previous location equals the current one, so the first delta is zero.
    touch.previousLocation_ = windowLocation;
    touch.timestamp_ = timestamp;
    touch.tapCount_ = tapCount;
    touch.view_ = std::move(view);
    touch.window_ = std::move(window);
    return touch;
}

Touch Touch::movedTo(gfx::Point windowLocation, double timestamp) const {
    Touch touch = *this;
    touch.phase_ = TouchPhase::moved;
    touch.previousLocation_ = location_;
    touch.location_ = windowLocation;
    touch.timestamp_ = timestamp;
    return touch;
}

Touch Touch::endedAt(gfx::Point windowLocation, double timestamp) const {
    // Ending goes through `movedTo`, so the previous location is the last moved position.
    Touch touch = movedTo(windowLocation, timestamp);
    touch.phase_ = TouchPhase::ended;
    return touch;
}

Touch Touch::cancelledAt(double timestamp) const {
    // A cancel keeps the position but moves it into the previous location as well, giving a zero
    // delta.
    Touch touch = movedTo(location_, timestamp);
    touch.phase_ = TouchPhase::cancelled;
    return touch;
}

gfx::Point Touch::location(const View* view) const {
    // A null view returns window coordinates unchanged; otherwise the point is converted from
    // window space.
    return view ? view->convertFrom(location_, nullptr) : location_;
}

gfx::Point Touch::previousLocation(const View* view) const {
    return view ? view->convertFrom(previousLocation_, nullptr) : previousLocation_;
}

} // namespace ui
