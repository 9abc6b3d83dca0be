#pragma once

#include <memory>
#include <optional>

#include "dispatch/DisplayLink.h"
#include "graphics/Color.h"
#include "graphics/Size.h"
#include "ui/Control.h"

namespace ui {

/// An on/off toggle of a fixed size. A tap inside flips it; dragging the thumb leaves it
/// on the side the thumb is dragged to. Only the user's changes send `valueChanged` (before the touch-up
/// event); `setOn` in code never does, so an action may set the switch back to refuse a change. A switch
/// claims taps and pans of the views around it.
class Switch : public Control {
public:
    /// The switch size; a switch is made at it and draws its track in its bounds.
    static constexpr gfx::Size defaultSize{51.0, 31.0};
    /// How long the thumb takes to slide across when animated, in seconds.
    static constexpr double animationDuration = 0.25;

    /// An off switch at `origin` (superview space).
    static std::shared_ptr<Switch> create(gfx::Point origin = {});

    bool isOn() const { return on_; }
    /// Sets the state without sending an event; `animated` slides the thumb over the display link.
    void setOn(bool on, bool animated = false);
    /// The track's colour when on; none uses the system green.
    std::optional<gfx::Color> onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<gfx::Color> color);
    /// None draws a white thumb.
    std::optional<gfx::Color> thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<gfx::Color> color);
    /// Where the thumb is drawn: 0 at the off end, 1 at the on end (between while it slides or is dragged).
    double thumbPosition() const { return position_; }

    std::optional<gfx::Size> intrinsicContentSize() const override { return defaultSize; }
    gfx::Size sizeThatFits(gfx::Size /*size*/) const override { return defaultSize; }
    bool claimsGesture(const GestureRecognizer& recognizer) const override;

protected:
    Switch() = default;

    bool beginTracking(const Touch& touch, const TouchEvent& event) override;
    bool continueTracking(const Touch& touch, const TouchEvent& event) override;
    void endTracking(const Touch& touch, const TouchEvent& event) override;
    void cancelTracking(const TouchEvent& event) override;
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    void setPosition(double position);
    void animateTowards(double target);
    void stopAnimation();

    bool on_ = false;
    double position_ = 0.0;
    double trackingStartX_ = 0.0;
    bool dragged_ = false;
    std::optional<gfx::Color> onTint_;
    std::optional<gfx::Color> thumbTint_;
    std::shared_ptr<dispatch::DisplayLink> animation_;
};

} // namespace ui
