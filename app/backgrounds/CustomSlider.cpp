/*
 * Widens the slider's touch area and limits where a drag may begin to a band around an estimated
 * thumb position. shouldBeginTracking measures from estimatedThumbCenter and ignores the thumb
 * rectangle it is given.
 */
#include "backgrounds/CustomSlider.h"

namespace vayuna {

std::shared_ptr<CustomSlider> CustomSlider::create(const gfx::Rect& frame) {
    std::shared_ptr<CustomSlider> slider(new CustomSlider());
    slider->setFrame(frame);
    return slider;
}

bool CustomSlider::pointInside(gfx::Point point) const {
    // A negative inset grows every side. With the 50 × 50 size, bounds of 200 × 30 accept x from
    // −50 to 250 and y from −50 to 80.
    return bounds().insetBy(-thumbTouchSize_.width, -thumbTouchSize_.height).contains(point);
}

double CustomSlider::estimatedThumbCenter() const {
    const double range = maximumValue() - minimumValue();
    // An empty range has its thumb at the start.
    const double fraction = range > 0.0 ? (value() - minimumValue()) / range : 0.0;
    const gfx::Rect area = bounds();
    const double thumb = thumbRect(area, trackRect(area), 0.0F).height();
    // Example: width 200, T 30, value half-way: 30 + (200 − 60) × 0.5 = 100.
    return thumb + (area.width() - 2.0 * thumb) * fraction;
}

bool CustomSlider::shouldBeginTracking(gfx::Point location, const gfx::Rect& /*thumb*/) const {
    const double center = estimatedThumbCenter();
    // The band is twice the touch width around the estimate. With the estimate at 100, a touch
    // with x from 50 to 150 starts a drag.
    return location.x >= center - thumbTouchSize_.width && location.x <= center + thumbTouchSize_.width;
}

} // namespace vayuna
