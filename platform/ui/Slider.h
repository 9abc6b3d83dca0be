#pragma once

#include <memory>
#include <optional>

#include "graphics/Color.h"
#include "graphics/Rect.h"
#include "ui/Control.h"

namespace ui {

/// A value in a range, picked by dragging a thumb along a track.
///
/// Only a touch that comes down on the thumb drags it (subclasses choose where with
/// `shouldBeginTracking`); the thumb then follows the finger, keeping the point where it was grabbed
/// under it. While dragging, every change sends
/// `valueChanged` (or, when not continuous, one at the end if the value changed). Lifting sends
/// `touchUpInside` or `touchUpOutside` by `isInsideForTracking`, which honours an overridden
/// `pointInside`. Setting the value in code sends nothing. A slider claims pan gestures of the views
/// around it while its thumb is being dragged.
class Slider : public Control {
public:
    /// The slider height, also the side of the thumb's rectangle, in points.
    static constexpr double defaultHeight = 31.0;
    /// The height of the track, in points.
    static constexpr double trackHeight = 4.0;

    /// A slider from 0 to 1 at 0 with the given frame (superview space).
    static std::shared_ptr<Slider> create(const gfx::Rect& frame = {});

    float value() const { return value_; }
    /// Sets the value, clamped to the range; sends no event. Animation is not supported yet: the thumb
    /// jumps.
    void setValue(float value, bool animated = false);
    float minimumValue() const { return minimum_; }
    /// Raises the maximum to the new minimum if needed and clamps the value.
    void setMinimumValue(float minimum);
    float maximumValue() const { return maximum_; }
    /// Lowers the minimum to the new maximum if needed and clamps the value.
    void setMaximumValue(float maximum);
    /// Whether dragging sends `valueChanged` on every change (true) or once on release (false).
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    /// The track left of the thumb; none uses the tint colour. Clear shows what lies behind.
    std::optional<gfx::Color> minimumTrackTintColor() const { return minimumTrackTint_; }
    void setMinimumTrackTintColor(std::optional<gfx::Color> color);
    /// The track right of the thumb; none uses a light grey.
    std::optional<gfx::Color> maximumTrackTintColor() const { return maximumTrackTint_; }
    void setMaximumTrackTintColor(std::optional<gfx::Color> color);
    /// None draws a white thumb.
    std::optional<gfx::Color> thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<gfx::Color> color);

    /// Where the track lies in `bounds` (own space): full width, `trackHeight` high, centred vertically.
    virtual gfx::Rect trackRect(const gfx::Rect& bounds) const;
    /// Where the thumb lies for `value`: a `defaultHeight` square centred on the track, its left edge
    /// moving from the track's left end (minimum) to its right end less the side (maximum).
    virtual gfx::Rect thumbRect(const gfx::Rect& bounds, const gfx::Rect& track, float value) const;

    /// The current width and the standard height.
    std::optional<gfx::Size> intrinsicContentSize() const override;
    /// Pans of enclosing views leave a dragged thumb to the slider.
    bool claimsGesture(const GestureRecognizer& recognizer) const override;

protected:
    Slider() = default;

    /// Whether a touch coming down at `location` (own space) starts a drag, the thumb lying at `thumb`.
    /// The base takes touches on the thumb's rectangle grown by 10 points. Whatever a subclass decides,
    /// the drag keeps the grab point: the thumb moves as far as the finger does and never jumps to it.
    virtual bool shouldBeginTracking(gfx::Point location, const gfx::Rect& thumb) const;

    bool beginTracking(const Touch& touch, const TouchEvent& event) final;
    bool continueTracking(const Touch& touch, const TouchEvent& event) override;
    void endTracking(const Touch& touch, const TouchEvent& event) override;
    void cancelTracking(const TouchEvent& event) override;
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    void tintColorDidChange() override { setNeedsDisplay(); }

private:
    float clamped(float value) const;
    float valueAt(double x) const;

    float value_ = 0.0F;
    float minimum_ = 0.0F;
    float maximum_ = 1.0F;
    bool continuous_ = true;
    float valueAtBegin_ = 0.0F;
    double grabOffset_ = 0.0;
    std::optional<gfx::Color> minimumTrackTint_;
    std::optional<gfx::Color> maximumTrackTint_;
    std::optional<gfx::Color> thumbTint_;
};

} // namespace ui
