/*
 * Keeps a float value within [minimum_, maximum_] and maps it to and from the thumb's position on
 * a full-width track. A drag starts only near the thumb and records how far from the thumb's
 * centre the finger landed. Each later finger x, less that offset, is turned back into a value by
 * valueAt. Continuous sliders send valueChanged on every change; the others compare against the
 * value saved at touch-down when tracking ends.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "ui/ControlStyle.h"
#include "ui/PanGestureRecognizer.h"

namespace ui {

namespace {

// How far around the thumb's rectangle a touch still grabs it.
constexpr double thumbTouchSlop = 10.0;

} // namespace

std::shared_ptr<Slider> Slider::create(const gfx::Rect& frame) {
    std::shared_ptr<Slider> slider(new Slider());
    slider->setFrame(frame);
    return slider;
}

float Slider::clamped(float value) const {
    // NaN is sent to the minimum rather than through std::clamp, whose comparisons would all be
    // false and let NaN through.
    return std::isnan(value) ? minimum_ : std::clamp(value, minimum_, maximum_);
}

void Slider::setValue(float value, bool /*animated*/) {
    value = clamped(value);
    assignProperty(value_, value, Invalidation::display);
}

void Slider::setMinimumValue(float minimum) {
    // The lambda keeps minimum_ <= maximum_: with a new minimum of 5 and a maximum of 1, it raises
    // maximum_ to 5 and then clamps value_ into [5, 5].
    assignProperty(minimum_, minimum, Invalidation::display, [this] {
        maximum_ = std::max(maximum_, minimum_);
        value_ = clamped(value_);
    });
}

void Slider::setMaximumValue(float maximum) {
    assignProperty(maximum_, maximum, Invalidation::display, [this] {
        minimum_ = std::min(minimum_, maximum_);
        value_ = clamped(value_);
    });
}

void Slider::setMinimumTrackTintColor(std::optional<gfx::Color> color) {
    assignProperty(minimumTrackTint_, color, Invalidation::display);
}
void Slider::setMaximumTrackTintColor(std::optional<gfx::Color> color) {
    assignProperty(maximumTrackTint_, color, Invalidation::display);
}
void Slider::setThumbTintColor(std::optional<gfx::Color> color) {
    assignProperty(thumbTint_, color, Invalidation::display);
}

gfx::Rect Slider::trackRect(const gfx::Rect& bounds) const {
    return {bounds.minX(), bounds.midY() - trackHeight / 2.0, bounds.width(), trackHeight};
}

gfx::Rect Slider::thumbRect(const gfx::Rect& /*bounds*/, const gfx::Rect& track, float value) const {
    const double range = maximum_ - minimum_;
    // An empty range (minimum equal to maximum) puts the thumb at the left end instead of dividing
    // by zero.
    const double fraction = range > 0.0 ? (clamped(value) - minimum_) / range : 0.0;
    // The left edge can travel the track width less one thumb side: a 231-point track gives 200
    // points, so 0.5 in [0, 1] puts the left edge 100 points in.
    const double travel = std::max(track.width() - defaultHeight, 0.0);
    return {track.minX() + travel * fraction, track.midY() - defaultHeight / 2.0, defaultHeight,
            defaultHeight};
}

float Slider::valueAt(double x) const {
    const gfx::Rect track = trackRect(bounds());
    const double travel = track.width() - defaultHeight;
    // A track no wider than the thumb leaves no travel, so the current value is kept.
    if (travel <= 0.0) {
        return value_;
    }
    // x is taken as the thumb's centre: with the track starting at 0 and a travel of 200, x =
    // 115.5 gives (115.5 - 15.5) / 200 = 0.5.
    const double fraction = std::clamp((x - track.minX() - defaultHeight / 2.0) / travel, 0.0, 1.0);
    return clamped(static_cast<float>(minimum_ + fraction * (maximum_ - minimum_)));
}

std::optional<gfx::Size> Slider::intrinsicContentSize() const {
    return gfx::Size{bounds().width(), defaultHeight};
}

bool Slider::claimsGesture(const GestureRecognizer& recognizer) const {
    // Pans are claimed only while a drag is under way.
    return isTracking() && dynamic_cast<const PanGestureRecognizer*>(&recognizer) != nullptr;
}

bool Slider::shouldBeginTracking(gfx::Point location, const gfx::Rect& thumb) const {
    return thumb.insetBy(-thumbTouchSlop, -thumbTouchSlop).contains(location);
}

bool Slider::beginTracking(const Touch& touch, const TouchEvent& /*event*/) {
    const gfx::Point location = touch.location(this);
    const gfx::Rect thumb = thumbRect(bounds(), trackRect(bounds()), value_);
    valueAtBegin_ = value_;
    if (!shouldBeginTracking(location, thumb)) {
        return false;
    }
    // This offset is subtracted from every later x. Grabbing 6 points right of centre keeps the
    // thumb's centre 6 points left of the finger, so the thumb never jumps.
    grabOffset_ = location.x - thumb.midX();
    return true;
}

bool Slider::continueTracking(const Touch& touch, const TouchEvent& /*event*/) {
    const float value = valueAt(touch.location(this).x - grabOffset_);
    if (value != value_) {
        setValue(value);
        if (continuous_) {
            // sendActions may release the last owner of this slider; the weak pointer detects
            // that, and the returned result reports whether the slider still exists.
            const std::weak_ptr<View> weakSelf = weak_from_this();
            sendActions(ControlEvent::valueChanged);
            return !weakSelf.expired();
        }
    }
    return true;
}

void Slider::endTracking(const Touch& /*touch*/, const TouchEvent& /*event*/) {
    grabOffset_ = 0.0;
    // A non-continuous slider sends its single event here, and only when the drag ended on a
    // different value.
    if (!continuous_ && value_ != valueAtBegin_) {
        sendActions(ControlEvent::valueChanged);
    }
}

void Slider::cancelTracking(const TouchEvent& /*event*/) {
    // A cancelled drag sends nothing and leaves the value where the drag moved it.
    grabOffset_ = 0.0;
}

void Slider::draw(gfx::Canvas& canvas, const gfx::Rect& /*rect*/) {
    gfx::CanvasStateSaver saver(canvas);
    if (!isEnabled()) {
        canvas.setAlpha(canvas.alpha() * ControlStyle::disabledAlpha);
    }
    const gfx::Rect track = trackRect(bounds());
    ControlStyle::drawSlider(canvas,
                             {.track = track,
                              .thumb = thumbRect(bounds(), track, value_),
                              .minimumTrackTint = minimumTrackTint_.value_or(tintColor()),
                              .maximumTrackTint = maximumTrackTint_.value_or(ControlStyle::fillGray()),
                              .thumbTint = thumbTint_.value_or(gfx::Color::white())});
}

} // namespace ui
