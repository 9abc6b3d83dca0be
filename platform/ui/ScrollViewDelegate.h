#pragma once

#include "graphics/Point.h"
#include "graphics/Vector.h"

namespace ui {

class ScrollView;

/// What a scroll view tells the object that follows it. Every method has an empty default; the scroll
/// view holds its delegate weakly. Calls are synchronous, on the main thread, from inside the change
/// that causes them; a delegate may destroy the scroll view from any of them.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    /// The content offset changed (by a drag, a deceleration, or a call).
    virtual void scrollViewDidScroll(ScrollView& /*scrollView*/) {}
    /// A finger started dragging the content.
    virtual void scrollViewWillBeginDragging(ScrollView& /*scrollView*/) {}
    /// The finger is lifting. `velocity` is the content's, in points per millisecond
    /// (positive: the offset grows). `targetContentOffset` is where the content will come to rest; the
    /// delegate may change it (the scroll view clamps it to the scrollable range).
    virtual void scrollViewWillEndDragging(ScrollView& /*scrollView*/, gfx::Vector /*velocity*/,
                                           gfx::Point& /*targetContentOffset*/) {}
    /// The finger lifted; `willDecelerate` says whether the content moves on.
    virtual void scrollViewDidEndDragging(ScrollView& /*scrollView*/, bool /*willDecelerate*/) {}
    /// The content came to rest after a drag.
    virtual void scrollViewDidEndDecelerating(ScrollView& /*scrollView*/) {}
    /// An animated `setContentOffset` arrived.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& /*scrollView*/) {}

protected:
    ScrollViewDelegate() = default;
};

} // namespace ui
