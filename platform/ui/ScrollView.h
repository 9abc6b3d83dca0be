#pragma once

#include <memory>
#include <optional>

#include "dispatch/DisplayLink.h"
#include "graphics/EdgeInsets.h"
#include "graphics/Point.h"
#include "graphics/Size.h"
#include "graphics/Vector.h"
#include "ui/Animated.h"
#include "ui/Deceleration.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/View.h"

namespace ui {

class PanGestureRecognizer;

namespace detail {
class ScrollPanGestureRecognizer;
class ContentTouchDelayRecognizer;
} // namespace detail

/// A view that shows part of a larger content and lets the finger move it: the content offset is the
/// bounds origin (own space), so subviews placed in content coordinates scroll with it.
///
/// A pan recognizer on the scroll view drags the content; past the edges it follows like a rubber
/// band (with `bounces`) or stops there. On lifting, the content decelerates at `decelerationRate` per
/// millisecond towards its resting place (or, with paging, the next page boundary in the direction of
/// the swipe), moving on the display link as a function of time only, so runs on the virtual clock are
/// exact. A touch that comes down while it moves stops it. With `delaysContentTouches` a touch reaches
/// the content only after 0.15 s without a pan, or when it lifts first; a pan takes touches away from
/// the content. Scrolls only along axes whose content is larger than the bounds (or that always
/// bounce); a pan mostly across the others does not begin, leaving it to enclosing views.
///
/// Owns its recognizers, its scroll indicators (two subviews kept in front) and its display link
/// while moving; the delegate is held weakly and may destroy the scroll view from any call.
class ScrollView : public View {
public:
    /// The deceleration rates, per millisecond.
    static constexpr double normalDecelerationRate = Deceleration::normalRate;
    static constexpr double fastDecelerationRate = Deceleration::fastRate;
    /// A lift faster than this (points per second) with paging on goes to the next page whatever the
    /// distance dragged.
    static constexpr double pagingVelocityThreshold = 200.0;

    /// A scroll view with the given frame (superview space), clipping to its bounds.
    static std::shared_ptr<ScrollView> create(const gfx::Rect& frame = {});
    ~ScrollView() override;

    // MARK: Content

    /// The size of the scrollable content, in own points; zero by default.
    gfx::Size contentSize() const { return contentSize_; }
    void setContentSize(gfx::Size size);
    /// The point of the content shown at the bounds' top left (the bounds origin).
    gfx::Point contentOffset() const { return bounds().origin; }
    /// Moves the content to `offset` (not clamped), at once or, animated, at the fast rate (then
    /// `scrollViewDidEndScrollingAnimation`). Stops any deceleration.
    void setContentOffset(gfx::Point offset, Animated animated = Animated::no);
    /// Moves the offset by `distance` and carries a drag or a motion in progress on from there: for
    /// content that grew or shrank above what is shown.
    void shiftContentOffset(gfx::Vector distance);
    /// Extra room around the content the offset may scroll into; none by default.
    gfx::EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const gfx::EdgeInsets& inset);
    /// The range a resting offset stays in: from (-left, -top) inset to the content's far edge plus the
    /// inset minus the bounds size (never below the minimum).
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;
    /// Scrolls the least needed to show `rect` (content space).
    void scrollRectToVisible(const gfx::Rect& rect, Animated animated);

    // MARK: Behaviour

    /// Off: the pan is disabled; offsets can still be set by code.
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    /// On: a drag ends on a multiple of the bounds size.
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    /// On (the default): the content can be pulled past its edges and springs back.
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    /// Scroll (and bounce) along an axis even when the content fits; off by default.
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    /// On (the default): the content hears of a touch only after a short hold (see the class).
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool delays);
    /// The speed kept per millisecond after a flick; `normalDecelerationRate` by default.
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows);
    /// Shows the indicators for a moment, as after a scroll.
    void flashScrollIndicators();

    // MARK: State

    /// A finger is down on the scroll view (dragging or not).
    bool isTracking() const;
    /// The content follows a finger.
    bool isDragging() const { return dragging_; }
    /// The content moves on after the finger lifted.
    bool isDecelerating() const { return motion_.has_value() && motion_->kind == MotionKind::decelerating; }
    /// The pan that drags the content (to require other recognizers to fail against it, say).
    std::shared_ptr<PanGestureRecognizer> panGestureRecognizer() const;
    /// The scroll indicator views (hidden while the content rests).
    std::shared_ptr<View> verticalScrollIndicator() const { return verticalIndicator_; }
    std::shared_ptr<View> horizontalScrollIndicator() const { return horizontalIndicator_; }

    /// Held weakly.
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

protected:
    ScrollView();
    /// Creates the recognizers and indicators; every `create` of a subclass calls it once.
    void setUpScrolling();
    /// Runs after every change of the offset, before the delegate hears of it. The base does nothing.
    virtual void contentOffsetDidChange() {}
    void boundsOriginDidChange(gfx::Point oldOrigin) override;
    void layoutSubviews() override;
    void didAddSubview(View& subview) override;

private:
    enum class MotionKind { decelerating, animating };
    struct Motion {
        MotionKind kind;
        Deceleration x;
        Deceleration y;
        double startTime = 0.0;
    };

    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    bool panShouldBegin();
    void handlePan(PanGestureRecognizer& pan);
    void beginDragging(PanGestureRecognizer& pan);
    void continueDragging(PanGestureRecognizer& pan);
    void endDragging(PanGestureRecognizer& pan);
    gfx::Point restingOffset(gfx::Vector velocity) const;
    gfx::Point pageOffset(gfx::Vector velocity) const;
    gfx::Point clampedOffset(gfx::Point offset) const;
    bool isOutsideRange() const;
    void fingerDown();
    void fingersGone();
    void startMotion(MotionKind kind, gfx::Point target, double rate);
    void stopMotion();
    void tick(double timestamp);
    void applyContentOffset(gfx::Point offset);
    void updateIndicators();
    void showIndicators(bool show);
    void keepIndicatorsInFront();

    gfx::Size contentSize_;
    gfx::EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool delaysContentTouches_ = true;
    double decelerationRate_ = normalDecelerationRate;
    bool showsVerticalIndicator_ = true;
    bool showsHorizontalIndicator_ = true;

    bool dragging_ = false;
    gfx::Point dragStartOffset_;
    std::optional<Motion> motion_;
    std::shared_ptr<dispatch::DisplayLink> displayLink_;
    std::uint64_t indicatorGeneration_ = 0;

    std::shared_ptr<detail::ScrollPanGestureRecognizer> pan_;
    std::shared_ptr<detail::ContentTouchDelayRecognizer> touchDelay_;
    std::shared_ptr<View> verticalIndicator_;
    std::shared_ptr<View> horizontalIndicator_;
    std::weak_ptr<ScrollViewDelegate> delegate_;
};

} // namespace ui
