#pragma once

#include "ui/Touch.h"

namespace ui {

/// One input event: the moment it happened and every finger that is down (or just lifted) at it. A small
/// value handed to responders and gesture recognizers next to the touches that concern them.
class TouchEvent final {
public:
    TouchEvent(double timestamp, TouchSet allTouches)
        : timestamp_(timestamp), allTouches_(std::move(allTouches)) {}

    /// Seconds since 1970 on the process clock.
    double timestamp() const { return timestamp_; }
    /// Every finger of the event, in the order they came down.
    const TouchSet& allTouches() const { return allTouches_; }
    /// The fingers whose hit view is `view`.
    TouchSet touches(const View& view) const;

private:
    double timestamp_ = 0.0;
    TouchSet allTouches_;
};

} // namespace ui
