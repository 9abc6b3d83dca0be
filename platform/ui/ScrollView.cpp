/*
 * Keeps a scroll view's offset (its bounds origin) inside a range set by content size, insets and
 * bounds, and moves it by one pan recognizer. A drag sets the offset from the offset at its start
 * minus the finger's translation. On lifting, a target is chosen, the delegate may change it, and
 * it is clamped; a time-based `Motion` ticked by a display link then carries the offset there.
 * Fingers coming down and lifting stop or restart that motion. Every offset change, whatever its
 * source, ends in `boundsOriginDidChange`, which updates the indicators and tells the subclass
 * hook and then the delegate.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "dispatch/Queue.h"
#include "foundation/Clock.h"
#include "ui/ScrollGestures.h"

namespace ui {

namespace {

constexpr double indicatorThickness = 3.0;
constexpr double indicatorInset = 2.5;
constexpr double indicatorMinimumLength = 36.0;
/// How long the indicators stay after the content came to rest.
constexpr double indicatorLinger = 0.5;

// `std::clamp` needs low <= high; when the content is smaller than the bounds, `high` can be below
// `low`, so it is raised to `low` and the axis pins there.
double clampAxis(double value, double low, double high) { return std::clamp(value, low, std::max(low, high)); }

/// A dragged offset on one axis: the raw value inside the range, banded (or stopped) outside it.
double bandedAxis(double raw, double low, double high, double dimension, bool bounces) {
    // Same reason as in clampAxis: a content smaller than the bounds leaves a single allowed
    // value, `low`.
    high = std::max(low, high);
    if (raw >= low && raw <= high) {
        return raw;
    }
    if (!bounces) {
        return std::clamp(raw, low, high);
    }
    // The overshoot is passed signed: `raw - low` is negative past the top or left edge and `raw -
    // high` is positive past the far edge.
    return raw < low ? low + rubberBandDistance(raw - low, dimension) : high + rubberBandDistance(raw - high, dimension);
}

// Snaps to a multiple of `pageSize`: to the nearest one on a slow lift, to the next in the swipe's
// direction on a fast one. With page 100 and offset 210, a velocity of 300 gives floor(2.1)+1 = 3,
// so 300, where rounding alone would give 200. A velocity of -300 at offset 250 gives ceil(2.5)-1
// = 2, so 200.
double pageAxis(double offset, double velocity, double pageSize) {
    const double base = offset / pageSize;
    double page = std::round(base);
    if (std::abs(velocity) > ScrollView::pagingVelocityThreshold) {
        page = velocity > 0.0 ? std::floor(base) + 1.0 : std::ceil(base) - 1.0;
    }
    return page * pageSize;
}

} // namespace

std::shared_ptr<ScrollView> ScrollView::create(const gfx::Rect& frame) {
    // Built with `new` because the constructor is not public. The result must already be owned by
    // a shared_ptr before `setUpScrolling`, which calls `shared_from_this`, so that work cannot go
    // in the constructor.
    std::shared_ptr<ScrollView> view(new ScrollView());
    // This runs before the indicators exist, and it can reach `updateIndicators`, which is why
    // that method returns early without them.
    view->setFrame(frame);
    view->setUpScrolling();
    return view;
}

ScrollView::ScrollView() { setClipsToBounds(true); }

ScrollView::~ScrollView() {
    // A display link that outlived the view would keep firing; its callback holds the view only
    // weakly.
    if (displayLink_) {
        displayLink_->invalidate();
    }
}

void ScrollView::setUpScrolling() {
    // The callbacks below capture the view weakly, so the recognizer the view owns does not keep
    // the view alive.
    const std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    pan_ = detail::ScrollPanGestureRecognizer::create();
    pan_->setShouldBegin([weak](GestureRecognizer&) {
        const auto self = weak.lock();
        return self && self->panShouldBegin();
    });
    pan_->addTarget(std::static_pointer_cast<ScrollView>(shared_from_this()), &ScrollView::handlePan);
    pan_->onFingerDown = [weak] {
        if (const auto self = weak.lock()) {
            self->fingerDown();
        }
    };
    pan_->onFingersGone = [weak] {
        if (const auto self = weak.lock()) {
            self->fingersGone();
        }
    };
    touchDelay_ = detail::ContentTouchDelayRecognizer::create();
    // The hold recognizer runs alongside the pan, so holding a touch back from the content never
    // stops the pan from recognizing.
    touchDelay_->setRecognizesSimultaneously([](const GestureRecognizer&) { return true; });
    addGestureRecognizer(touchDelay_);
    addGestureRecognizer(pan_);
    // Both indicators ignore touches and start hidden. They are added after the recognizers, and
    // `didAddSubview` skips them.
    for (auto* indicator : {&verticalIndicator_, &horizontalIndicator_}) {
        *indicator = View::create();
        (*indicator)->setBackgroundColor(gfx::Color::black().withAlphaComponent(0.35));
        (*indicator)->setCornerRadius(indicatorThickness / 2.0);
        (*indicator)->setUserInteractionEnabled(false);
        (*indicator)->setHidden(true);
        addSubview(*indicator);
    }
}

std::shared_ptr<PanGestureRecognizer> ScrollView::panGestureRecognizer() const { return pan_; }

// Counts touches on the pan whether or not it has recognized, so a finger resting without moving
// still counts as tracking.
bool ScrollView::isTracking() const { return pan_ && pan_->numberOfTouches() > 0; }

// MARK: Content

void ScrollView::setContentSize(gfx::Size size) {
    assignProperty(contentSize_, size, Invalidation::layout);
}

void ScrollView::setContentInset(const gfx::EdgeInsets& inset) {
    assignProperty(contentInset_, inset, Invalidation::layout);
}

gfx::Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// With no insets, content 1000 tall and bounds 400 tall, the maximum y is 600. With content 300
// tall it would be -100, so it stays at the minimum, 0.
gfx::Point ScrollView::maximumContentOffset() const {
    const gfx::Size size = bounds().size;
    const gfx::Point low = minimumContentOffset();
    return {std::max(low.x, contentSize_.width + contentInset_.right - size.width),
            std::max(low.y, contentSize_.height + contentInset_.bottom - size.height)};
}

gfx::Point ScrollView::clampedOffset(gfx::Point offset) const {
    const gfx::Point low = minimumContentOffset();
    const gfx::Point high = maximumContentOffset();
    return {clampAxis(offset.x, low.x, high.x), clampAxis(offset.y, low.y, high.y)};
}

// True while a drag has pulled the content past an edge, or a motion is bouncing it back.
bool ScrollView::isOutsideRange() const { return clampedOffset(contentOffset()) != contentOffset(); }

bool ScrollView::scrollsHorizontally() const {
    return alwaysBounceHorizontal_ ||
           contentSize_.width + contentInset_.left + contentInset_.right > bounds().width();
}

bool ScrollView::scrollsVertically() const {
    return alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height();
}

void ScrollView::setContentOffset(gfx::Point offset, Animated animated) {
    stopMotion();
    if (animated == Animated::yes) {
        startMotion(MotionKind::animating, offset, fastDecelerationRate);
        return;
    }
    applyContentOffset(offset);
}

// Bounds at y 0 with height 400, and a rect from 500 to 550: the offset moves down by 550 - 400 =
// 150. The leading-edge check compares against the already shifted offset, so a rect taller than
// the bounds ends with its top edge shown.
void ScrollView::scrollRectToVisible(const gfx::Rect& rect, Animated animated) {
    const gfx::Rect shown = bounds();
    gfx::Point offset = shown.origin;
    if (rect.maxX() > shown.maxX()) {
        offset.x += rect.maxX() - shown.maxX();
    }
    if (rect.minX() < offset.x) {
        offset.x = rect.minX();
    }
    if (rect.maxY() > shown.maxY()) {
        offset.y += rect.maxY() - shown.maxY();
    }
    if (rect.minY() < offset.y) {
        offset.y = rect.minY();
    }
    setContentOffset(clampedOffset(offset), animated);
}

// Shifts the drag's starting offset and both decelerations together with the offset, so the next
// drag update or tick continues from the shifted place instead of jumping back.
void ScrollView::shiftContentOffset(gfx::Vector distance) {
    dragStartOffset_ = {dragStartOffset_.x + distance.dx, dragStartOffset_.y + distance.dy};
    if (motion_) {
        motion_->x = motion_->x.shifted(distance.dx);
        motion_->y = motion_->y.shifted(distance.dy);
    }
    const gfx::Point offset = contentOffset();
    applyContentOffset({offset.x + distance.dx, offset.y + distance.dy});
}

void ScrollView::applyContentOffset(gfx::Point offset) {
    setBounds({offset, bounds().size});
}

// Every change of the offset comes here, by whatever setter it was made.
void ScrollView::boundsOriginDidChange(gfx::Point /*oldOrigin*/) {
    // Order: indicators first, then the subclass hook, then the delegate, so both see indicators
    // that match the new offset.
    updateIndicators();
    contentOffsetDidChange();
    if (const auto delegate = delegate_.lock()) {
        delegate->scrollViewDidScroll(*this);
    }
}

// MARK: Behaviour

void ScrollView::setScrollEnabled(bool enabled) {
    assignProperty(scrollEnabled_, enabled, Invalidation::none, [this] { pan_->setEnabled(scrollEnabled_); });
}

void ScrollView::setDelaysContentTouches(bool delays) {
    assignProperty(delaysContentTouches_, delays, Invalidation::none,
                   [this] { touchDelay_->setEnabled(delaysContentTouches_); });
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows) {
    showsVerticalIndicator_ = shows;
    updateIndicators();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows) {
    showsHorizontalIndicator_ = shows;
    updateIndicators();
}

void ScrollView::flashScrollIndicators() {
    showIndicators(true);
    showIndicators(false);
}

// MARK: Dragging

bool ScrollView::panShouldBegin() {
    // When only one axis scrolls, a pan begins only if it moves at least as much along that axis
    // as across it. With vertical scrolling only, a translation of (10, 4) fails, leaving the
    // touch to enclosing views; equal movement goes to this view. With no scrolling axis, it never
    // begins.
    const gfx::Vector moved = pan_->translation(this);
    const bool horizontal = scrollsHorizontally();
    const bool vertical = scrollsVertically();
    if (horizontal && vertical) {
        return true;
    }
    if (horizontal) {
        return std::abs(moved.dx) >= std::abs(moved.dy);
    }
    return vertical && std::abs(moved.dy) >= std::abs(moved.dx);
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    switch (pan.state()) {
    case GestureState::began:
        beginDragging(pan);
        break;
    case GestureState::changed:
        continueDragging(pan);
        break;
    case GestureState::ended:
    case GestureState::cancelled:
        endDragging(pan);
        break;
    case GestureState::possible:
    case GestureState::failed:
        break;
    }
}

void ScrollView::beginDragging(PanGestureRecognizer& pan) {
    // Ends any deceleration or animation, so a drag always starts from where the content shows
    // now.
    stopMotion();
    dragging_ = true;
    // From here on, not from where the finger came down: the content does not jump by the slop.
    pan.setTranslation({}, this);
    dragStartOffset_ = contentOffset();
    showIndicators(true);
    if (const auto delegate = delegate_.lock()) {
        delegate->scrollViewWillBeginDragging(*this);
    }
}

void ScrollView::continueDragging(PanGestureRecognizer& pan) {
    // The translation counts from `beginDragging`, where it was reset. A finger moving 50 points
    // down lowers the offset by 50 from `dragStartOffset_`. An axis that does not scroll keeps its
    // current value.
    const gfx::Vector moved = pan.translation(this);
    const gfx::Point low = minimumContentOffset();
    const gfx::Point high = maximumContentOffset();
    gfx::Point offset = contentOffset();
    if (scrollsHorizontally()) {
        offset.x = bandedAxis(dragStartOffset_.x - moved.dx, low.x, high.x, bounds().width(), bounces_);
    }
    if (scrollsVertically()) {
        offset.y = bandedAxis(dragStartOffset_.y - moved.dy, low.y, high.y, bounds().height(), bounces_);
    }
    applyContentOffset(offset);
}

void ScrollView::endDragging(PanGestureRecognizer& pan) {
    // The delegate may destroy the view from either call below. The weak pointer shows whether it
    // did, and then nothing more of `this` is touched.
    const std::weak_ptr<View> weakSelf = weak_from_this();
    dragging_ = false;
    const gfx::Vector finger = pan.velocity(this);
    // The finger's velocity is negated because the offset moves against the finger. An axis that
    // does not scroll gets zero, so it does not move.
    const gfx::Vector velocity{scrollsHorizontally() ? -finger.dx : 0.0, scrollsVertically() ? -finger.dy : 0.0};
    gfx::Point target = pagingEnabled_ ? pageOffset(velocity) : restingOffset(velocity);
    if (const auto delegate = delegate_.lock()) {
        // Points per second become points per millisecond for the delegate: a finger moving left
        // at 500 pt/s gives a content velocity of 0.5. The delegate may rewrite `target`, which is
        // why it is clamped only afterwards.
        delegate->scrollViewWillEndDragging(*this, {velocity.dx / 1000.0, velocity.dy / 1000.0}, target);
        if (weakSelf.expired()) {
            return;
        }
    }
    target = clampedOffset(target);
    // A target equal to the current offset means no motion. The indicators are then only scheduled
    // to hide, and no display link starts.
    const bool decelerate = target != contentOffset();
    if (const auto delegate = delegate_.lock()) {
        delegate->scrollViewDidEndDragging(*this, decelerate);
        if (weakSelf.expired()) {
            return;
        }
    }
    if (!decelerate) {
        showIndicators(false);
        return;
    }
    // Paging and springing back from past an edge use the fast rate. A free flick uses the
    // configurable rate.
    const bool fast = pagingEnabled_ || isOutsideRange();
    startMotion(MotionKind::decelerating, target, fast ? fastDecelerationRate : decelerationRate_);
}

gfx::Point ScrollView::restingOffset(gfx::Vector velocity) const {
    const gfx::Point offset = contentOffset();
    // From past an edge, the flick's velocity is ignored and the content goes back to the nearest
    // allowed offset.
    if (isOutsideRange()) {
        return clampedOffset(offset);
    }
    return clampedOffset({Deceleration::restingPlace(offset.x, velocity.dx, decelerationRate_),
                          Deceleration::restingPlace(offset.y, velocity.dy, decelerationRate_)});
}

gfx::Point ScrollView::pageOffset(gfx::Vector velocity) const {
    gfx::Point offset = contentOffset();
    const gfx::Size page = bounds().size;
    // A zero-size page would divide by zero in `pageAxis`, so that axis keeps its offset.
    if (scrollsHorizontally() && page.width > 0.0) {
        offset.x = pageAxis(offset.x, velocity.dx, page.width);
    }
    if (scrollsVertically() && page.height > 0.0) {
        offset.y = pageAxis(offset.y, velocity.dy, page.height);
    }
    return clampedOffset(offset);
}

// A finger on moving content stops it where it is now.
void ScrollView::fingerDown() {
    if (motion_) {
        // Advances the motion to the current clock time before stopping it, so the content stops
        // where it is now, not where the last display frame left it.
        tick(foundation::Clock::current().now());
        stopMotion();
    }
}

void ScrollView::fingersGone() {
    // Handles a finger that stopped a motion past an edge and lifted without a drag: the content
    // springs back at the fast rate. A drag that ended has already started its own motion.
    if (!dragging_ && !motion_ && isOutsideRange()) {
        startMotion(MotionKind::decelerating, clampedOffset(contentOffset()), fastDecelerationRate);
    }
}

// MARK: Motion

void ScrollView::startMotion(MotionKind kind, gfx::Point target, double rate) {
    // Each start replaces any earlier motion and its display link, so at most one runs.
    stopMotion();
    const gfx::Point offset = contentOffset();
    // Both axes are decelerations from the current offset to the target, timed from the clock's
    // current time, so a position depends only on the time elapsed.
    motion_ = Motion{kind, Deceleration(offset.x, target.x, rate), Deceleration(offset.y, target.y, rate),
                     foundation::Clock::current().now()};
    displayLink_ = dispatch::DisplayLink::create([weak = weak_from_this()](double timestamp) {
        if (const auto self = std::static_pointer_cast<ScrollView>(weak.lock())) {
            self->tick(timestamp);
        }
    });
    displayLink_->add();
}

void ScrollView::stopMotion() {
    motion_.reset();
    if (displayLink_) {
        displayLink_->invalidate();
        displayLink_.reset();
    }
}

void ScrollView::tick(double timestamp) {
    if (!motion_) {
        return;
    }
    const std::weak_ptr<View> weakSelf = weak_from_this();
    // `finished` is taken before the offset is applied. The offset change calls the delegate,
    // which may destroy the view or start or stop a motion, so the final steps run only if the
    // view is alive, this motion was finished, and a motion is still present.
    const double elapsed = timestamp - motion_->startTime;
    const MotionKind kind = motion_->kind;
    const bool finished = motion_->x.isFinished(elapsed) && motion_->y.isFinished(elapsed);
    applyContentOffset({motion_->x.position(elapsed), motion_->y.position(elapsed)});
    if (weakSelf.expired() || !finished || !motion_) {
        return;
    }
    stopMotion();
    showIndicators(false);
    if (const auto delegate = delegate_.lock()) {
        // Only the kind copied before the delegate calls is used, since `motion_` is already
        // cleared here.
        if (kind == MotionKind::decelerating) {
            delegate->scrollViewDidEndDecelerating(*this);
        } else {
            delegate->scrollViewDidEndScrollingAnimation(*this);
        }
    }
}

// MARK: Indicators

void ScrollView::layoutSubviews() { updateIndicators(); }

void ScrollView::didAddSubview(View& subview) {
    // Whenever other content is added, the indicators are brought back above it. The indicators
    // themselves are excluded.
    if (&subview != verticalIndicator_.get() && &subview != horizontalIndicator_.get()) {
        keepIndicatorsInFront();
    }
}

// Both must exist: during `setUpScrolling` the vertical indicator is added before the horizontal
// one is created.
void ScrollView::keepIndicatorsInFront() {
    if (verticalIndicator_ && horizontalIndicator_) {
        bringSubviewToFront(horizontalIndicator_);
        bringSubviewToFront(verticalIndicator_);
    }
}

void ScrollView::updateIndicators() {
    if (!verticalIndicator_) {
        return;
    }
    const gfx::Rect shown = bounds();
    const gfx::Point low = minimumContentOffset();
    const gfx::Point high = maximumContentOffset();
    if (scrollsVertically() && contentSize_.height > 0.0) {
        const double track = shown.height() - 2.0 * indicatorInset;
        // The indicators sit in own space, which starts at the offset, so adding `shown.minY()`
        // keeps them fixed on screen. Bounds 400 tall over content 1600: track 395, length max(36,
        // 98.75) = 98.75. At offset 600 of 1200, progress is 0.5, so the top is 600 + 2.5 + 0.5 ×
        // 296.25. The length is capped at the track when the minimum exceeds it.
        const double length = std::max(indicatorMinimumLength, track * shown.height() / contentSize_.height);
        const double progress = high.y > low.y ? std::clamp((shown.minY() - low.y) / (high.y - low.y), 0.0, 1.0) : 0.0;
        verticalIndicator_->setFrame({shown.maxX() - indicatorInset - indicatorThickness,
                                      shown.minY() + indicatorInset + progress * std::max(track - length, 0.0),
                                      indicatorThickness, std::min(length, track)});
    }
    if (scrollsHorizontally() && contentSize_.width > 0.0) {
        const double track = shown.width() - 2.0 * indicatorInset;
        const double length = std::max(indicatorMinimumLength, track * shown.width() / contentSize_.width);
        const double progress = high.x > low.x ? std::clamp((shown.minX() - low.x) / (high.x - low.x), 0.0, 1.0) : 0.0;
        horizontalIndicator_->setFrame({shown.minX() + indicatorInset + progress * std::max(track - length, 0.0),
                                        shown.maxY() - indicatorInset - indicatorThickness, std::min(length, track),
                                        indicatorThickness});
    }
}

// Indicators show while the content moves and go a moment after it rests.
void ScrollView::showIndicators(bool show) {
    // Each call takes a new generation. A hide scheduled earlier finds the number changed and does
    // nothing, so a drag that begins during the linger keeps the indicators shown.
    ++indicatorGeneration_;
    if (show) {
        updateIndicators();
        verticalIndicator_->setHidden(!(showsVerticalIndicator_ && scrollsVertically()));
        horizontalIndicator_->setHidden(!(showsHorizontalIndicator_ && scrollsHorizontally()));
        return;
    }
    dispatch::main().asyncAfter(indicatorLinger, [weak = weak_from_this(), generation = indicatorGeneration_] {
        const auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (self && self->indicatorGeneration_ == generation) {
            self->verticalIndicator_->setHidden(true);
            self->horizontalIndicator_->setHidden(true);
        }
    });
}

} // namespace ui
